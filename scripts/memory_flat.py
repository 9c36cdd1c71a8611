#!/usr/bin/env python3
"""Plays a long headless bot session and checks that its memory stays flat: the resident size at
the end of the last level is within 5 % of what it was once ten levels were done.

    scripts/memory_flat.py [--levels 2000] [--game build/bin/game] [--work DIR]

The game's trace of events is followed as it is written; the resident size (VmRSS) is read
from /proc while the game runs, as each level ends (not in the teardown at exit)."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time


def rss_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--levels", type=int, default=2000)
    ap.add_argument("--game", default=os.path.join(root, "build", "bin", "game"))
    ap.add_argument("--work", default=None)
    a = ap.parse_args()
    if a.levels < 11:
        sys.exit("memory_flat.py: --levels must be more than 10")
    if not os.access(a.game, os.X_OK):
        sys.exit("memory_flat.py: %s: not an executable; build the game first" % a.game)
    work = a.work or tempfile.mkdtemp(prefix="memory-flat-")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    trace = os.path.join(work, "trace.jsonl")
    # Long enough for every level; --levels ends the run.
    seconds = str(a.levels * 80)
    p = subprocess.Popen([a.game, "--headless", "--autoplay", "--quiet", "--levels", str(a.levels), "--seconds", seconds,
                          "--data-dir", os.path.join(work, "data"), "--trace-events", trace],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    at_ten = last = None
    done = 0
    pos = 0
    start = time.monotonic()
    while p.poll() is None:
        if os.path.exists(trace):
            with open(trace) as f:
                f.seek(pos)
                chunk = f.read()
                cut = chunk.rfind("\n") + 1
                pos += cut
                ended = chunk[:cut].count('"LevelCompleteEnd"')
                done += ended
        else:
            ended = 0
        now = rss_kb(p.pid)
        # Read at level ends only, so that the game's own teardown at exit is not the last figure.
        if now and ended:
            last = now
            if at_ten is None and done >= 10:
                at_ten = now
        time.sleep(0.2)
    err = p.stderr.read()
    if p.returncode != 0:
        sys.exit("memory_flat.py: the game exited with %d: %s" % (p.returncode, err[-2000:]))
    if at_ten is None or last is None:
        sys.exit("memory_flat.py: the session never got past ten levels")
    growth = (last - at_ten) / at_ten
    print("%d levels won in %.0f s: %d KB after level 10, %d KB at the end (%+.1f %%)" %
          (done, time.monotonic() - start, at_ten, last, 100 * growth))
    if growth > 0.05:
        sys.exit("memory_flat.py: memory grew by more than 5 %")


if __name__ == "__main__":
    main()
