#!/usr/bin/env python3
"""Runs the game headless with its data folder under a regular file (unusable also for root):
the run goes on to its end and exits 0, and the log says once that progress cannot be saved."""
import os
import shutil
import subprocess
import sys

game, work = sys.argv[1], sys.argv[2]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
blocker = os.path.join(work, "file")
with open(blocker, "w") as f:
    f.write("x")
log = os.path.join(work, "run.log")
env = dict(os.environ, XDG_DATA_HOME=os.path.join(blocker, "data"))
seconds = 200  # a few save periods
r = subprocess.run([game, "--headless", "--quiet", "--autoplay", "--seconds", str(seconds), "--log", log],
                   capture_output=True, text=True, timeout=240, env=env)
failures = []
if r.returncode != 0:
    failures.append(f"exit code {r.returncode}: {r.stderr}")
with open(log) as f:
    lines = f.read().splitlines()
told = [l for l in lines if "progress cannot be saved" in l]
if len(told) != 1:
    failures.append(f"expected one line saying progress cannot be saved, got {len(told)}: {told}")
if f"Headless run: {seconds * 60} frames" not in r.stdout:
    failures.append("the run did not reach its end: " + r.stdout)
for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
