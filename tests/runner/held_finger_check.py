#!/usr/bin/env python3
"""A clumsy player in Level05: taps through the start screens, then holds the finger still just
left of the middle, so that the runner meets the centre wall, which rises as its sensor sees the
runner coming. It may crash into it, but it must run on to the merge area instead of crashing
again and again.

usage: held_finger_check.py GAME INPUT_SCRIPT WORKDIR
"""
import json
import pathlib
import shutil
import subprocess
import sys


def main():
    game, script, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    report = work / "report.json"
    run = subprocess.run([game, "--headless", "--level", "Level05", "--input-script", script, "--seconds", "70",
                          "--report", str(report), "--data-dir", str(work / "data")],
                         capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        sys.exit(f"the game failed ({run.returncode}):\n{run.stdout}\n{run.stderr}")
    level = json.loads(report.read_text())["levels"][-1]
    crashes = level["crashes"]
    problems = []
    if level["lastState"] != "Simulation":
        problems.append(f"the run ended in {level['lastState']} at {level['trackPosition']:.3f} of the track, not in the merge area")
    if level["crashLoops"] != 0:
        problems.append(f"{level['crashLoops']} crash loop(s)")
    if level.get("sensorTriggers", 0) < 1:
        problems.append("the centre wall never rose")
    if crashes.get("RunnerObstacle", 0) > 1:
        problems.append(f"{crashes['RunnerObstacle']} crashes into blocks")
    if problems:
        sys.exit("; ".join(problems) + f" (crashes {crashes})")
    print(f"reached the merge area; {level['sensorTriggers']} wall(s) rose; crashes {crashes}, no loop")


if __name__ == "__main__":
    main()
