#!/usr/bin/env python3
"""Plays the first stretch headless with the player bot and checks what the run report and the
event trace say: play started, at least three gates passed, and the run reached the merge area
(stopped in the Simulation phase there, or past it once the bot has ended the phase).

The same checks are then run on doctored copies of that report and trace (two gates, a run that
never reached the merge area, no PlayStart) and must refuse each, and a run without the bot must
not start play at all: so the pass above is the bot's doing, through the taps it makes."""
import json
import os
import shutil
import subprocess
import sys

from bot_run import with_first


# The merge phase and what follows it: the bot ends the merge phase once it has merged.
PAST_RUN = ("Simulation", "SimulationExit", "BuggyLevel")


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def run_game(game, args, timeout=600):
    run = subprocess.run([game] + args, capture_output=True, text=True, timeout=timeout)
    if run.returncode != 0:
        fail("%s exited with %d:\n%s%s" % (" ".join(args), run.returncode, run.stdout, run.stderr))
    return run


def read_trace(path):
    return [json.loads(line)["event"] for line in open(path) if line.strip()]


def problems(events, doc):
    """What keeps a run from counting as the first stretch played to the merge area."""
    out = []
    if "PlayStart" not in events:
        out.append("no PlayStart in the trace: %s" % events)
    levels = doc.get("levels", [])
    if not levels:
        return out + ["the report lists no level: %s" % doc]
    first = levels[0]
    if first.get("index") != 0 or first.get("scene") != "Level01":
        out.append("the first level is %r" % {k: first.get(k) for k in ("index", "scene")})
    gates = first.get("gates", [])
    if len(gates) < 3:
        out.append("only %d gate(s) passed: %s" % (len(gates), gates))
    for g in gates:
        if not isinstance(g.get("type"), str) or not g["type"] or not isinstance(g.get("value"), (int, float)):
            out.append("a gate entry without type and value: %r" % g)
    if first.get("lastState") not in PAST_RUN:
        out.append("the run ended in %r, short of the merge phase" % first.get("lastState"))
    # The merge area is at the far end of the stretch, and the run stops there until the phase ends.
    if not first.get("trackPosition", 0) > 0.5:
        out.append("the runner stopped at %r of the track, short of the merge area" % first.get("trackPosition"))
    if first.get("lastState") == "Simulation" and first.get("runSpeed") != 0:
        out.append("the runner still runs at %r in the merge phase" % first.get("runSpeed"))
    if not isinstance(first.get("stats"), dict) or not first["stats"]:
        out.append("no player stats in the report")
    return out


def doctored(events, doc):
    """Copies of a good run that each miss one thing the check must notice."""
    first = lambda change: with_first(doc, change)
    return [
        ("two gates", events, first(lambda l: l.update(gates=l["gates"][:2]))),
        ("no gate", events, first(lambda l: l.update(gates=[]))),
        ("never reached the merge area", events,
         first(lambda l: l.update(lastState="Runner", trackPosition=0.4, runSpeed=4))),
        ("merge phase named but still running", events, first(lambda l: l.update(lastState="Simulation", runSpeed=4))),
        ("no PlayStart", [e for e in events if e != "PlayStart"], doc),
        ("no level", events, {"levels": []}),
    ]


def main():
    game, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    report, trace, data = (os.path.join(work, n) for n in ("report.json", "trace.jsonl", "data"))
    run_game(game, ["--headless", "--autoplay", "--seconds", "60", "--report", report, "--trace-events", trace,
                    "--data-dir", data, "--quiet"])
    events = read_trace(trace)
    doc = json.load(open(report))
    found = problems(events, doc)
    if found:
        fail("; ".join(found))

    for what, ev, d in doctored(events, doc):
        if not problems(ev, d):
            fail("the check would pass a run with %s" % what)

    # Without the bot nobody taps: the game waits on its tap-to-play screen.
    idle_trace, idle_report = os.path.join(work, "idle.jsonl"), os.path.join(work, "idle.json")
    run_game(game, ["--headless", "--seconds", "20", "--report", idle_report, "--trace-events", idle_trace,
                    "--data-dir", os.path.join(work, "idle-data"), "--quiet"])
    idle_events = read_trace(idle_trace)
    if "WaitTapToPlayStart" not in idle_events or "PlayStart" in idle_events:
        fail("without the bot the game should wait for a tap: %s" % idle_events)

    # A report path that cannot be written is refused at start with one clear message.
    bad = subprocess.run([game, "--headless", "--frames", "1", "--report", work, "--data-dir", data],
                         capture_output=True, text=True, timeout=60)
    if bad.returncode == 0 or "--report" not in bad.stderr:
        fail("a folder as report path was not refused: %d %s" % (bad.returncode, bad.stderr))
    first = doc["levels"][0]
    print("autoplay run: %d gate(s) passed (%s), ended in %s at %.2f of the track" %
          (len(first["gates"]), ", ".join("%s %g" % (g["type"], g["value"]) for g in first["gates"]),
           first["lastState"], first["trackPosition"]))


if __name__ == "__main__":
    main()
