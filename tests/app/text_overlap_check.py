#!/usr/bin/env python3
"""Drives the game with the bot in a window to its key screens, at two window sizes, and checks
that no two drawn texts overlap (the game writes the drawn text rectangles of the screenshot's
frame with --text-rects).

usage: text_overlap_check.py GAME WORKDIR [--keep] [--only NAME]
Each shot names a moment of a seeded bot session and a text that must be on screen then, so the
shot is known to show the screen it stands for."""
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

SIZES = [(540, 960), (1080, 1920)]
SEED = 3
# name, simulated seconds, a text that shows the screen is up, extra options
SHOTS = [
    ("tap-to-play", 0.9, "TAP TO PLAY", ["--no-autoplay"]),
    ("run-start", 4.0, "Hold and drag to steer", ["--no-autoplay-hold"]),
    ("run", 9.0, None, []),
    ("run-later", 30.0, None, []),
]


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def check(doc):
    texts = [t for t in doc["texts"] if t["rect"][2] > t["rect"][0] and t["rect"][3] > t["rect"][1]]
    faults = []
    for i in range(len(texts)):
        for j in range(i + 1, len(texts)):
            if overlaps(texts[i]["rect"], texts[j]["rect"]):
                faults.append((texts[i], texts[j]))
    return faults


def shoot(game, work, name, at, size, extra, input_script=None):
    w, h = size
    tag = f"{name}-{w}x{h}"
    png, rects = os.path.join(work, tag + ".png"), os.path.join(work, tag + ".json")
    data = os.path.join(work, tag + "-data")
    os.makedirs(data, exist_ok=True)
    cmd = ["xvfb-run", "-a", "-s", f"-screen 0 {w}x{h}x24", game, "--seed", str(SEED), "--data-dir", data,
           "--screenshot", png, "--at-seconds", str(at), "--text-rects", rects, "--width", str(w), "--height", str(h)]
    cmd += extra
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
    r = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=600)
    if r.returncode != 0 or not os.path.exists(rects):
        return tag, None, f"game exited {r.returncode}: {r.stderr[-800:]}"
    with open(rects) as f:
        return tag, json.load(f), None
