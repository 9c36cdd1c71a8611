#!/usr/bin/env python3
"""Kills the game with SIGKILL again and again while the bot plays and the save is written every
frame, restarts it on the same data folder, and checks after every kill that data.json is a whole
record (parses, every key, progress never behind what an earlier run saved), that no unreadable
save was found and kept aside, and that a clean run at the end leaves no temporary file."""
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import time

game, assets_src, work = sys.argv[1], sys.argv[2], sys.argv[3]
kills = int(sys.argv[4]) if len(sys.argv) > 4 else 120
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
rng = random.Random(int(os.environ.get("SAVE_KILL_SEED", "20261224")))

# The shipped content with the save period at zero: the game then saves on every frame.
assets = os.path.join(work, "assets")
shutil.copytree(assets_src, assets)
tuning_path = os.path.join(assets, "Resources", "Programming", "Assets", "RemoteVariables.asset.json")
with open(tuning_path) as f:
    tuning = json.load(f)
tuning["fields"]["m_Parameters"]["m_SavePeriod"] = 0
with open(tuning_path, "w") as f:
    json.dump(tuning, f)

data = os.path.join(work, "data")
save = os.path.join(data, "data.json")


def temp_files():
    # A writer's temporary file carries its pid: data.json.tmp-<pid>.
    return [n for n in os.listdir(data) if ".tmp" in n]


expected_keys = ["m_CurrentLevelIndex", "m_HighScore", "m_CompletedLevelCount", "m_LevelLoopCount", "m_TutorialHasShown",
                 "m_Settings", "m_Currencies", "m_InGameCurrencies", "m_IncrementalData", "m_ShopPaid", "m_PendingWin",
                 "m_HasSteered", "m_Equipped"]
args = ["--headless", "--autoplay", "--quiet", "--data-dir", data, "--assets-dir", assets]


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def read_record(when):
    if not os.path.exists(save):
        fail(f"{when}: data.json is gone")
    with open(save, "rb") as f:
        raw = f.read()
    if not raw:
        fail(f"{when}: data.json is empty")
    try:
        pairs = json.loads(raw, object_pairs_hook=lambda p: p)
    except ValueError as e:
        fail(f"{when}: data.json is not JSON ({e}): {raw[:200]!r}")
    keys = [k for k, _ in pairs]
    if keys != expected_keys:
        fail(f"{when}: data.json keys {keys}")
    record = json.loads(raw)
    if not isinstance(record["m_CompletedLevelCount"], int) or not isinstance(record["m_Currencies"], dict):
        fail(f"{when}: data.json values of the wrong type: {raw[:200]!r}")
    return record


def kept_aside():
    return sorted(n for n in os.listdir(data) if ".unreadable-" in n)


# A first, clean run writes a whole record; progress is then set ahead so that a save lost and
# replaced by a fresh record shows.
r = subprocess.run([game] + args + ["--seconds", "1"], capture_output=True, text=True, timeout=120)
if r.returncode != 0:
    fail(f"first run exited with {r.returncode}: {r.stderr}")
record = read_record("after the first run")
record["m_CompletedLevelCount"] = 5
record["m_CurrentLevelIndex"] = 1
with open(save, "w") as f:
    json.dump(record, f, separators=(",", ":"))

# How long a run takes from start to its first save: the kills are spread over that and on into
# the stretch where every frame saves.
start = time.monotonic()
before = os.stat(save).st_mtime_ns
p = subprocess.Popen([game] + args + ["--seconds", "100000"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
first_save = None
while time.monotonic() - start < 60:
    if temp_files() or os.stat(save).st_mtime_ns != before:
        first_save = time.monotonic() - start
        break
    time.sleep(0.002)
p.send_signal(signal.SIGKILL)
p.wait()
if first_save is None:
    fail("no save within 60 seconds of the start")
read_record("after the timing run")

mid_save = 0
lowest_completed = 5
# Killing mid-save is the point: when the timing above misses too often (a loaded machine, a slow
# build), more kills follow until enough land inside a save.
wanted_mid_save = kills // 20
i = 0
while i < kills or (mid_save < wanted_mid_save and i < 4 * kills):
    # Most kills land while the game saves frame after frame; some during the boot.
    delay = rng.uniform(0.6 * first_save, first_save + 0.4) if i % 5 else rng.uniform(0, first_save)
    p = subprocess.Popen([game] + args + ["--seconds", "100000"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(delay)
    p.send_signal(signal.SIGKILL)
    code = p.wait()
    if code not in (-signal.SIGKILL, 0):
        fail(f"kill {i}: the game exited by itself with {code} before the kill")
    if temp_files():
        mid_save += 1
    record = read_record(f"kill {i} after {delay:.3f}s")
    if record["m_CompletedLevelCount"] < lowest_completed:
        fail(f"kill {i}: progress went back (completed levels {record['m_CompletedLevelCount']})")
    lowest_completed = record["m_CompletedLevelCount"]
    if kept_aside():
        fail(f"kill {i}: the game found an unreadable save and kept it aside: {kept_aside()}")
    i += 1

# A clean run after all that reads the last record, saves and leaves no temporary file.
r = subprocess.run([game] + args + ["--seconds", "1"], capture_output=True, text=True, timeout=120)
if r.returncode != 0:
    fail(f"last run exited with {r.returncode}: {r.stderr}")
read_record("after the last run")
left = temp_files() + [n for n in os.listdir(data) if n.startswith(".")]
if left:
    fail(f"temporary files left in the data folder: {left}")
if kept_aside():
    fail(f"unreadable saves kept aside: {kept_aside()}")
print(f"{i} kills ({mid_save} with a save half written, first save {first_save:.3f}s after start): "
      "data.json was a whole record every time")
if mid_save < wanted_mid_save:
    fail(f"only {mid_save} of {i} kills landed inside a save")
