#!/usr/bin/env python3
"""Plays the first stretch headless with the player bot and checks what the run report and the
event trace say: play started, at least three gates passed, and the run stopped at the merge area."""
import json
import os
import shutil
import subprocess
import sys


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def main():
    game, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    report, trace, data = (os.path.join(work, n) for n in ("report.json", "trace.jsonl", "data"))
    cmd = [game, "--headless", "--autoplay", "--seconds", "60", "--report", report, "--trace-events", trace,
           "--data-dir", data, "--quiet"]
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        fail("the game exited with %d:\n%s%s" % (run.returncode, run.stdout, run.stderr))

    events = [json.loads(line)["event"] for line in open(trace) if line.strip()]
    if "PlayStart" not in events:
        fail("no PlayStart in the trace: %s" % events)

    doc = json.load(open(report))
    levels = doc.get("levels", [])
    if not levels:
        fail("the report lists no level: %s" % doc)
    first = levels[0]
    if first.get("index") != 0 or first.get("scene") != "Level01":
        fail("the first level is %r" % first)
    gates = first.get("gates", [])
    if len(gates) < 3:
        fail("only %d gate(s) passed: %s" % (len(gates), gates))
    for g in gates:
        if not isinstance(g.get("type"), str) or not isinstance(g.get("value"), (int, float)):
            fail("a gate entry without type and value: %r" % g)
    if first.get("lastState") != "Simulation":
        fail("the run ended in %r, not at the merge area" % first.get("lastState"))
    if not isinstance(first.get("stats"), dict) or not first["stats"]:
        fail("no player stats in the report")

    # A report path that cannot be written is refused at start with one clear message.
    bad = subprocess.run([game, "--headless", "--frames", "1", "--report", work, "--data-dir", data],
                         capture_output=True, text=True, timeout=60)
    if bad.returncode == 0 or "--report" not in bad.stderr:
        fail("a folder as report path was not refused: %d %s" % (bad.returncode, bad.stderr))
    print("autoplay run: %d gate(s) passed, ended in %s" % (len(gates), first["lastState"]))


if __name__ == "__main__":
    main()
