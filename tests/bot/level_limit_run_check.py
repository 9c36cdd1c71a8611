#!/usr/bin/env python3
"""--level NAME --levels 1 with the bot: the run plays that level to its end and the report holds
exactly that level, played and won; with a time limit that ends the level first, the report still
holds just that level, played for that long."""
import json
import os
import shutil
import subprocess
import sys


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def run(game, work, name, seconds):
    data = os.path.join(work, name)
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    report = os.path.join(data, "report.json")
    args = [game, "--headless", "--autoplay", "--level", "Level01", "--levels", "1", "--seconds", str(seconds),
            "--data-dir", data, "--report", report]
    r = subprocess.run(args, capture_output=True, text=True, timeout=600)
    if r.returncode != 0:
        fail("%s exited with %d:\n%s%s" % (" ".join(args), r.returncode, r.stdout, r.stderr))
    levels = json.load(open(report))["levels"]
    if [l["scene"] for l in levels] != ["Level01"]:
        fail("%s: expected exactly Level01 in the report, got %s" % (name, [(l["scene"], l["playSeconds"]) for l in levels]))
    return levels[0], r.stdout


def main():
    game, work = sys.argv[1], sys.argv[2]
    level, _ = run(game, work, "whole", 300)
    if not level["completed"] or level["playSeconds"] < 20:
        fail("the level was not played to its end: %s" % level)
    level, out = run(game, work, "cut", 15)
    if level["completed"] or not 5 < level["playSeconds"] <= 15:
        fail("a 15-second run should report the level played until the limit: %s" % level)
    if "15.00 s simulated" not in out:
        fail("the run did not last until its time limit:\n" + out)
    print("ok")


main()
