"""What the bot-run checks share: running the game with the bot, reading its trace and report,
and making doctored copies of a report."""
import copy
import json
import os
import shutil
import subprocess
import sys


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def play(game, work, seconds, extra=()):
    """A headless bot run of `seconds` in a fresh `work` folder, with `extra` options: (events,
    report, data folder)."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    report, trace, data = (os.path.join(work, n) for n in ("report.json", "trace.jsonl", "data"))
    run = subprocess.run([game, "--headless", "--autoplay", "--seconds", str(seconds), "--report", report, "--trace-events",
                          trace, "--data-dir", data, "--quiet"] + list(extra), capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        fail("the run exited with %d:\n%s%s" % (run.returncode, run.stdout, run.stderr))
    events = [json.loads(line)["event"] for line in open(trace) if line.strip()]
    return events, json.load(open(report)), data


def with_first(doc, change):
    """A copy of the report with `change` made to its first level."""
    d = copy.deepcopy(doc)
    change(d["levels"][0])
    return d
