#!/usr/bin/env python3
"""Drives the game with the bot (and into the shop with taps) in a window to its key screens, at two window sizes, and checks
that no two drawn texts overlap (the game writes the drawn text rectangles of the screenshot's
frame with --text-rects).

usage: text_overlap_check.py GAME WORKDIR [--only NAME]
Each shot names a moment of a seeded bot session and a text that must be on screen then, so the
shot is known to show the screen it stands for."""
import json
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

SIZES = [(540, 960), (1080, 1920)]
SEED = 3
# name, (loop event, which time it is raised, seconds after it) of a seeded bot session, and a text
# that shows the screen is up (None: any). The times come from a first run of the same session
# that writes its events, so they follow the content.
SHOTS = [
    ("tap-to-play", ("WaitTapToPlayStart", 1, 1.5), "TAP TO PLAY"),
    ("wait", ("WaitPlayerActStart", 1, 0.27), "Ready?"),
    ("run", ("PlayStart", 1, 6.5), "Level 1"),
    ("run-later", ("PlayStart", 1, 21.5), "Level 1"),
    ("merge", ("SimulationFinished", 1, -3.5), None),
    ("exit", ("SimulationFinished", 1, 7.5), None),
    ("completed", ("LevelCompleteStart", 1, 0.85), "LEVEL COMPLETE"),
    ("next-wait", ("WaitPlayerActStart", 2, 0.85), "GO!"),
]
# The shop, reached as a player does: PLAY, then SHOP on the wait screen (and the trails tab),
# tapped where the buttons are drawn (fractions of the screen, from the bottom left); at fixed
# times, as the first screens come before anything the content changes.
TAP_PLAY, TAP_SHOP, TAP_TRAILS = (0.5, 0.125), (0.8611, 0.8594), (0.6944, 0.7656)
SHOP_SHOTS = [
    ("shop-skins", 3.4, "Classic Blue", [(1.7, TAP_PLAY), (2.6, TAP_SHOP)]),
    ("shop-trails", 4.2, "Spark Trail", [(1.7, TAP_PLAY), (2.6, TAP_SHOP), (3.4, TAP_TRAILS)]),
]
# The system's display and bus libraries leak at exit, which the leak checker would call the game's.
ENV = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", vblank_mode="0", SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")


def window_cmd(game, size, data, png, at, player=("--autoplay",)):
    w, h = size
    return ["xvfb-run", "-a", "-s", f"-screen 0 {w}x{h}x24", game, *player, "--seed", str(SEED), "--data-dir", data,
            "--window-size", f"{w}x{h}", "--screenshot", png, "--at-seconds", str(at)]


def timeline(game, work, size):
    """Event name -> the times it was raised, from a window run of the session."""
    tag = f"timeline-{size[0]}x{size[1]}"
    data, trace = os.path.join(work, tag + "-data"), os.path.join(work, tag + ".jsonl")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    r = subprocess.run(window_cmd(game, size, data, os.path.join(work, tag + ".png"), 75) + ["--trace-events", trace],
                       capture_output=True, text=True, env=ENV, timeout=1200)
    times = {}
    if r.returncode != 0:
        print(f"{tag}: FAIL the game exited {r.returncode}: {r.stderr[-600:]}")
    elif os.path.exists(trace):
        with open(trace) as f:
            for line in f:
                e = json.loads(line)
                times.setdefault(e["event"], []).append(e["time"])
    return times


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
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    player = ["--autoplay"]
    if taps is not None:
        script = os.path.join(work, tag + "-taps.json")
        events = []
        for t, (u, v) in taps:
            events += [{"time": t, "type": "down", "u": u, "v": v}, {"time": t + 0.05, "type": "up"}]
        with open(script, "w") as f:
            json.dump({"events": events}, f)
        player = ["--input-script", script]
    r = subprocess.run(window_cmd(game, size, data, png, at, player) + ["--text-rects", rects], capture_output=True,
                       text=True, env=ENV, timeout=1200)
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
    failures = 0
    with ThreadPoolExecutor(max_workers=int(os.environ.get("TEXT_CHECK_JOBS", "4"))) as pool:
        times = dict(zip(SIZES, pool.map(lambda size: timeline(game, work, size), SIZES)))
        jobs = []
        for n, (event, nth, after), need in SHOTS:
            for size in SIZES:
                if only not in (None, n):
                    continue
                raised = times[size].get(event, [])
                if len(raised) < nth:
                    print(f"{n}-{size[0]}x{size[1]}: FAIL the session never raised {event} {nth} time(s)")
                    failures += 1
                    continue
                jobs.append((n, round(raised[nth - 1] + after, 3), need, size, None))
        jobs += [(n, at, need, size, taps) for n, at, need, taps in SHOP_SHOTS for size in SIZES if only in (None, n)]
        futures = [(n, need, size, pool.submit(shoot, game, work, n, at, size, taps))
                   for n, at, need, size, taps in jobs]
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
