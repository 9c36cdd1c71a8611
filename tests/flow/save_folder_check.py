#!/usr/bin/env python3
"""One writer per data folder, and odd things in it: a second game on a folder in use says so and
exits 1 without touching the save; FIFOs in place of data.json, shop.json or analytics.jsonl do
not block the game; what is left at an old temporary name does not stop saving; a number past
double range resets only its field; a folder the game may not search (not as root) is not
taken for a fresh start."""
import json
import os
import shutil
import signal
import stat
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from save_kill_common import Game, coins, fail, record, temp_files  # noqa: E402

game_path, assets, work = sys.argv[1], sys.argv[2], sys.argv[3]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
game = Game(game_path, assets)


def folder(name, save=None):
    data = os.path.join(work, name)
    os.makedirs(data)
    if save is not None:
        with open(os.path.join(data, "data.json"), "w") as f:
            f.write(save if isinstance(save, str) else json.dumps(save))
    return data


def run(data, what, seconds="2"):
    try:
        r = game.run(data, ["--seconds", seconds], timeout=60)
    except subprocess.TimeoutExpired:
        fail(f"{what}: the game hung")
    if r.returncode != 0:
        fail(f"{what}: exit {r.returncode}: {r.stderr}")
    return r


saved = {"m_CurrentLevelIndex": 3, "m_CompletedLevelCount": 3, "m_Currencies": {"m_Coin": {"m_Value": 420}}}

# Two processes, one folder.
data = folder("two", saved)
first = game.start(data, ["--seconds", "100000"])
deadline = time.monotonic() + 30
while time.monotonic() < deadline and record(data, "first game")["m_Currencies"]["m_Coin"].get("m_MaxValue") is None:
    time.sleep(0.01)  # the first game's boot has saved once it wrote every key
time.sleep(0.2)
# Held still (its lock kept), the first game cannot change the save while the second one runs.
first.send_signal(signal.SIGSTOP)
while temp_files(data):  # not in the middle of a save of its own
    first.send_signal(signal.SIGCONT)
    time.sleep(0.01)
    first.send_signal(signal.SIGSTOP)
before = open(os.path.join(data, "data.json")).read()
r = game.run(data, ["--seconds", "2"], timeout=60)
if r.returncode != 1 or "This data folder is in use by another game process" not in r.stderr:
    fail(f"a second game on a folder in use: exit {r.returncode}, {r.stderr!r}")
if open(os.path.join(data, "data.json")).read() != before or temp_files(data):
    fail("the second game touched the save")
first.send_signal(signal.SIGCONT)
first.send_signal(signal.SIGTERM)
first.wait(timeout=60)
run(data, "the folder once free")
if coins(record(data, "the folder once free")) != 420:
    fail("the progress was lost between the two games")

# FIFOs where files are expected.
for name in ["data.json", "shop.json", "analytics.jsonl"]:
    data = folder("fifo-" + name, None if name == "data.json" else saved)
    os.mkfifo(os.path.join(data, name))
    run(data, f"{name} as a FIFO")
    if not stat.S_ISREG(os.lstat(os.path.join(data, "data.json")).st_mode):
        fail(f"{name} as a FIFO: no save written")
    if name != "data.json" and coins(record(data, name)) != 420:
        fail(f"{name} as a FIFO: the save was not read")

# Leftovers at the old temporary name: a folder, a symlink.
for kind in ["folder", "symlink"]:
    data = folder("temp-" + kind, saved)
    temp = os.path.join(data, "data.json.tmp")
    if kind == "folder":
        os.makedirs(os.path.join(temp, "x"))
    else:
        os.symlink("/nonexistent", temp)
    run(data, f"data.json.tmp as a {kind}", seconds="70")
    if "m_PendingWin" not in record(data, kind):
        fail(f"data.json.tmp as a {kind}: the game could not save")
    if not os.path.lexists(temp):
        fail(f"data.json.tmp as a {kind}: what was not ours was removed")

# A high score past double range: only that field starts afresh.
data = folder("huge", '{"m_CurrentLevelIndex": 3, "m_HighScore": 1e400, "m_Currencies": {"m_Coin": {"m_Value": 420}}}')
run(data, "a high score of 1e400")
rec = record(data, "huge")
if rec["m_CurrentLevelIndex"] != 3 or coins(rec) != 420 or rec["m_HighScore"] != 0:
    fail(f"a high score of 1e400: {rec}")

# A folder that may not be searched: the save there is not replaced by a fresh one.
if os.geteuid() != 0:
    data = folder("mode-000", saved)
    os.chmod(data, 0)
    log = os.path.join(work, "mode-000.log")
    r = game.run(data, ["--seconds", "1", "--log", log], timeout=60)
    os.chmod(data, 0o755)
    text = open(log).read()
    if "New Data Created" in text:
        fail("a folder that may not be searched: the game said New Data Created")
    if coins(record(data, "mode 000")) != 420:
        fail("a folder that may not be searched: the save was replaced")
print("one writer per folder, FIFOs, old temporary names, a huge number" + (", mode 000" if os.geteuid() != 0 else "") + ": all fine")
