#!/usr/bin/env python3
"""Drives the game with the bot (and into the shop with taps) in a window to its key screens, at two window sizes, and checks
that no two drawn texts overlap (the game writes the drawn text rectangles of the screenshot's
frame with --text-rects).

usage: text_overlap_check.py GAME WORKDIR [--only NAME]
Each shot names a moment of a seeded bot session and a text that must be on screen then, so the
shot is known to show the screen it stands for."""
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

SIZES = [(540, 960), (1080, 1920)]
SEED = 3
# name, simulated seconds of a seeded bot session, a text that shows the screen is up (None: any)
SHOTS = [
    ("tap-to-play", 1.7, "TAP TO PLAY"),
    ("wait", 2.2, "Ready?"),
    ("run", 9.0, "Level 1"),
    ("run-later", 24.0, "Level 1"),
    ("merge", 35.0, None),
    ("exit", 46.0, None),
    ("completed", 60.8, "LEVEL COMPLETE"),
    ("next-wait", 63.0, "GO!"),
]
# The shop, reached as a player does: PLAY, then SHOP on the wait screen (and the trails tab),
# tapped where the buttons are drawn (fractions of the screen, from the bottom left).
TAP_PLAY, TAP_SHOP, TAP_TRAILS = (0.5, 0.125), (0.8611, 0.8594), (0.6944, 0.7656)
SHOP_SHOTS = [
    ("shop-skins", 3.4, "Classic Blue", [(1.7, TAP_PLAY), (2.6, TAP_SHOP)]),
    ("shop-trails", 4.2, "Spark Trail", [(1.7, TAP_PLAY), (2.6, TAP_SHOP), (3.4, TAP_TRAILS)]),
]


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def faults_in(doc):
    texts = [t for t in doc["texts"] if t["rect"][2] > t["rect"][0] and t["rect"][3] > t["rect"][1]]
    out = []
    for i in range(len(texts)):
        for j in range(i + 1, len(texts)):
            if overlaps(texts[i]["rect"], texts[j]["rect"]):
                out.append((texts[i], texts[j]))
    return out


def shoot(game, work, name, at, size, taps=None):
    w, h = size
    tag = f"{name}-{w}x{h}"
    png, rects = os.path.join(work, tag + ".png"), os.path.join(work, tag + ".json")
    data = os.path.join(work, tag + "-data")
    os.makedirs(data, exist_ok=True)
    if taps is None:
        player = ["--autoplay"]
    else:
        script = os.path.join(work, tag + "-taps.json")
        events = []
        for t, (u, v) in taps:
            events += [{"time": t, "type": "down", "u": u, "v": v}, {"time": t + 0.05, "type": "up"}]
        with open(script, "w") as f:
            json.dump({"events": events}, f)
        player = ["--input-script", script]
    cmd = ["xvfb-run", "-a", "-s", f"-screen 0 {w}x{h}x24", game, *player, "--seed", str(SEED), "--data-dir", data,
           "--window-size", f"{w}x{h}", "--screenshot", png, "--at-seconds", str(at), "--text-rects", rects]
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", vblank_mode="0")
    r = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=1200)
    if r.returncode != 0 or not os.path.exists(rects):
        return tag, None, f"game exited {r.returncode}: {r.stderr[-600:]}"
    with open(rects) as f:
        return tag, json.load(f), None


def describe(t):
    return f"{t['space']} {t['text']!r} at {[round(v) for v in t['rect']]}"


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    game, work = sys.argv[1], sys.argv[2]
    only = sys.argv[sys.argv.index("--only") + 1] if "--only" in sys.argv else None
    os.makedirs(work, exist_ok=True)
    jobs = [(n, at, need, size, None) for n, at, need in SHOTS for size in SIZES if only in (None, n)]
    jobs += [(n, at, need, size, taps) for n, at, need, taps in SHOP_SHOTS for size in SIZES if only in (None, n)]
    failures = 0
    with ThreadPoolExecutor(max_workers=int(os.environ.get("TEXT_CHECK_JOBS", "4"))) as pool:
        futures = [(n, need, size, pool.submit(shoot, game, work, n, at, size, taps)) for n, at, need, size, taps in jobs]
        for n, need, size, fut in futures:
            tag, doc, err = fut.result()
            if err:
                print(f"{tag}: FAIL {err}")
                failures += 1
                continue
            if (doc["width"], doc["height"]) != size:
                print(f"{tag}: FAIL the picture is {doc['width']}x{doc['height']}, not {size[0]}x{size[1]}")
                failures += 1
            names = [t["text"] for t in doc["texts"]]
            if need and need not in names:
                print(f"{tag}: FAIL {need!r} is not on screen, so the shot does not show its screen: {names}")
                failures += 1
            bad = faults_in(doc)
            for a, b in bad:
                print(f"{tag}: FAIL {describe(a)} overlaps {describe(b)}")
            failures += len(bad)
            if not bad:
                print(f"{tag}: {len(doc['texts'])} texts, none overlapping")
    print("text overlap check:", "clean" if failures == 0 else f"{failures} fault(s)", f"(pictures in {work})")
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
