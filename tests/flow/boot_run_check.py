#!/usr/bin/env python3
"""Runs the game headless twice on one data folder and checks the boot trace, the save file and
its reload, that a seed gives the same trace byte for byte, and that a corrupt save is kept aside."""
import json
import os
import shutil
import subprocess
import sys

game, work = sys.argv[1], sys.argv[2]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def run(name, data_dir, seed=7):
    trace = os.path.join(work, name + ".trace.jsonl")
    log = os.path.join(work, name + ".log")
    r = subprocess.run([game, "--headless", "--quiet", "--seed", str(seed), "--data-dir", data_dir, "--seconds", "10",
                        "--trace-events", trace, "--log", log], capture_output=True, text=True, timeout=120)
    check(r.returncode == 0, f"{name}: exit code {r.returncode}: {r.stderr}")
    with open(trace, "rb") as f:
        trace_bytes = f.read()
    with open(log) as f:
        log_lines = f.read().splitlines()
    return trace_bytes, log_lines


expected_events = ["LevelClearStart", "LevelClearEnd", "LevelSetupStart", "LevelSetupEnd", "WaitTapToPlayStart"]
loop_states = ["LevelClear", "LevelSetup", "WaitTapToPlay", "WaitPlayerAct", "Play", "Finish", "LevelComplete",
               "LevelFail", "NextLevel"]
expected_keys = ["m_CurrentLevelIndex", "m_HighScore", "m_CompletedLevelCount", "m_LevelLoopCount", "m_TutorialHasShown",
                 "m_Settings", "m_Currencies", "m_InGameCurrencies", "m_IncrementalData", "m_ShopPaid", "m_PendingWin",
                 "m_HasSteered", "m_Equipped"]


def check_trace(name, trace_bytes):
    lines = [json.loads(l) for l in trace_bytes.decode().splitlines()]
    # Only the level loop's own events count here; screens may raise others of their own.
    loop = [l for l in lines if any(l["event"] == s + e for s in loop_states for e in ("Start", "End"))]
    check([l["event"] for l in loop] == expected_events, f"{name}: trace order {[l['event'] for l in loop]}")
    check(all(l["params"] == {"levelindex": 0} for l in loop), f"{name}: every raise carries levelindex 0")
    frames = [l["frame"] for l in lines]
    check(frames == sorted(frames), f"{name}: frames in order")


data = os.path.join(work, "data")
save = os.path.join(data, "data.json")

# First run: no save yet.
t1, log1 = run("first", data)
check_trace("first", t1)
check("[PlayerData]  Player Data Can't Load. New Data Created" in log1, "first run logs the new data line")
check(os.path.exists(save), "data.json written at quit")
with open(save) as f:
    text1 = f.read()
check("\n" not in text1 and ": " not in text1 and ", " not in text1, "data.json is compact")
saved = json.loads(text1, object_pairs_hook=lambda pairs: pairs)
check([k for k, _ in saved] == expected_keys, f"data.json keys in order: {[k for k, _ in saved]}")
check(f"[PlayerData]  Player Data Saved {save}" in log1, "first run logs the save")

# Second run reads it back.
t2, log2 = run("second", data)
check(f"[PlayerData]  Player Data Loaded {save}" in log2, "second run logs the loaded line")
check("[PlayerData]  Player Data Can't Load. New Data Created" not in log2, "second run finds the save")
with open(save) as f:
    text2 = f.read()
check(json.loads(text2) == json.loads(text1), "second run reads every field back equal")
check(t2 == t1, "the same seed gives the same trace (second run)")

# A fresh folder with the same seed: byte for byte the same trace.
t3, _ = run("third", os.path.join(work, "data3"))
check(t3 == t1, "the same seed gives the same trace (fresh folder)")

# A corrupt save does not stop the boot and is kept beside the new one.
with open(save, "w") as f:
    f.write('{"m_CurrentLevelIndex": 4,')
t4, log4 = run("corrupt", data)
check_trace("corrupt", t4)
aside = os.path.join(data, "data.unreadable-1.json")
check(os.path.exists(aside), "the unreadable save is kept aside")
if os.path.exists(aside):
    with open(aside) as f:
        check(f.read() == '{"m_CurrentLevelIndex": 4,', "the kept file is untouched")
check(any("Warning" in l and aside in l for l in log4), "a warning names the kept file")
check(os.path.exists(save) and json.load(open(save))["m_CurrentLevelIndex"] == 0, "a fresh save replaces it")

# Quitting before the boot has read the save leaves the save as it was.
kept = '{"m_CurrentLevelIndex":5,"m_Currencies":{"m_Coin":{"m_Value":999,"m_MaxValue":0}}}'
with open(save, "w") as f:
    f.write(kept)
r = subprocess.run([game, "--headless", "--quiet", "--data-dir", data, "--seconds", "0"], capture_output=True, text=True,
                   timeout=60)
check(r.returncode == 0, f"zero-second run: exit code {r.returncode}: {r.stderr}")
with open(save) as f:
    check(f.read() == kept, "a quit before the save was read leaves it untouched")

# A saved level index far past the built level list still plays a level of the repeating part.
with open(save, "w") as f:
    f.write('{"m_CurrentLevelIndex":500}')
t5, log5 = run("past_the_end", data)
loop5 = [json.loads(l) for l in t5.decode().splitlines()]
check([l["params"] for l in loop5[:1]] == [{"levelindex": 500}], "the saved index 500 is played")
check(not any("Error" in l for l in log5), "no error for an index past the list")

if failures:
    sys.exit(f"{len(failures)} check(s) failed")
print("boot run checks passed")
