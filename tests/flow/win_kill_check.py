#!/usr/bin/env python3
"""The bot wins Level01 and is killed at each step from the win to the next level (win credited,
its save, the claim paid, its save, the level advance), then at random moments over the first
two levels: after each restart the level's coins and reward are in the wallet once, with the
level advance, or neither is. The same for a quit (SIGTERM) on the reward screen."""
import json
import os
import random
import shutil
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from save_kill_common import Game, coins, fail, prepare, random_kills, record, temp_files  # noqa: E402

game_path, assets_src, work = sys.argv[1], sys.argv[2], sys.argv[3]
game = Game(game_path, prepare(assets_src, work))
rng = random.Random(int(os.environ.get("SAVE_KILL_SEED", "20270102")))
PLAY = ["--autoplay", "--seed", "5", "--seconds", "400"]

base = os.path.join(work, "base")
os.makedirs(base)


def fresh(name):
    data = os.path.join(work, name)
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(base, data)
    return data


# The uninterrupted run: what the first level pays, its reward, and the upgrades bought after.
ref = fresh("reference")
report = os.path.join(work, "report.json")
r = game.run(ref, ["--autoplay", "--seed", "5", "--levels", "2", "--seconds", "400", "--report", report])
if r.returncode != 0:
    fail(f"the reference run exited with {r.returncode}: {r.stderr}")
with open(report) as f:
    levels = json.load(f)["levels"]
first = levels[0]
if not first["completed"]:
    fail("the bot did not win Level01 in the reference run")
won, reward = first["levelCoins"], first["rewardCoins"]
after_claim = first["balanceAfter"]
# States a restart may come back to: before the win, or the next level with the win paid (the
# chosen reward, or the plain one when the kill came before the choice), less what the wait
# screen bought since.
allowed = {(0, 0, 0), (1, 1, after_claim), (1, 1, won * 2)}
spent = 0
for u in levels[1].get("upgradesBought", []):
    spent += u["cost"]
    allowed.add((1, 1, after_claim - spent))
# The second level's win, when a kill comes that late (the runs stop once it is played).
second = levels[1]
if second["completed"]:
    allowed |= {(2, 2, second["balanceAfter"]), (2, 2, after_claim - spent + 2 * second["levelCoins"])}


def state(data, when):
    rec = record(data, when)
    return (rec["m_CurrentLevelIndex"], rec["m_CompletedLevelCount"], coins(rec))


def restart_and_check(data, when):
    r = game.run(data, ["--seconds", "1"])
    if r.returncode != 0:
        fail(f"{when}: the restart exited with {r.returncode}: {r.stderr}")
    s = state(data, when)
    if s not in allowed:
        fail(f"{when}: after the restart level index {s[0]}, {s[1]} won, {s[2]} coins; allowed {sorted(allowed)}")
    if record(data, when)["m_PendingWin"]["m_Active"]:
        fail(f"{when}: the win is still pending after the restart")
    # Paid once: a second start changes nothing.
    game.run(data, ["--seconds", "1"])
    if state(data, when) != s:
        fail(f"{when}: a second restart changed the save to {state(data, when)} from {s}")
    if temp_files(data):
        fail(f"{when}: temporary files left: {temp_files(data)}")
    return s


expect = {"win/credited": (0, 0, 0), "win/saved": (1, 1, won * 2), "claim/paid": (1, 1, won * 2),
          "claim/saved": (1, 1, after_claim), "next/saved": (1, 1, after_claim)}
for point, want in expect.items():
    data = fresh("at-" + point.replace("/", "-"))
    r = game.run(data, PLAY, faults=f"kill={point}")
    if r.returncode != -signal.SIGKILL:
        fail(f"kill at {point}: the game was not killed there (exit {r.returncode})")
    if point == "win/saved":
        rec = record(data, point)
        if not rec["m_PendingWin"]["m_Active"] or rec["m_PendingWin"]["m_Coins"] != won:
            fail(f"kill at {point}: the save does not hold the win as pending: {rec['m_PendingWin']}")
    got = restart_and_check(data, f"kill at {point}")
    if got != want:
        fail(f"kill at {point}: after the restart {got}, expected {want}")

# A kill right after the first upgrade bought on the next wait screen: it is on disk with its
# coins.
ups = levels[1].get("upgradesBought", [])
if ups:
    data = fresh("at-upgrade")
    r = game.run(data, PLAY, faults="kill=upgrade/saved")
    if r.returncode != -signal.SIGKILL:
        fail(f"kill after an upgrade: the game was not killed there (exit {r.returncode})")
    got = restart_and_check(data, "kill after an upgrade")
    levels_saved = {p["m_Id"]: p["m_LevelIndex"] for p in record(data, "upgrade")["m_IncrementalData"]["m_Data"]}
    if got != (1, 1, after_claim - ups[0]["cost"]) or levels_saved.get(ups[0]["id"]) != ups[0]["level"] - 1:
        fail(f"kill after an upgrade: {got}, upgrade levels {levels_saved}; expected {ups[0]} bought from {after_claim}")

# A quit on the reward screen (SIGTERM lets the game save): the win comes back paid, once.
data = fresh("quit-on-reward")
p = game.start(data, PLAY + ["--trace-events", os.path.join(work, "quit.jsonl")])
deadline = time.monotonic() + 120
trace = os.path.join(work, "quit.jsonl")
while time.monotonic() < deadline:
    if os.path.exists(trace) and "LevelCompleteStart" in open(trace).read():
        break
    time.sleep(0.001)
p.send_signal(signal.SIGTERM)
p.wait()
restart_and_check(data, "quit on the reward screen")

# Random kills over the first two levels.
t0 = time.monotonic()
game.run(fresh("timing"), ["--autoplay", "--seed", "5", "--levels", "2", "--seconds", "400"])
span = time.monotonic() - t0
n = int(os.environ.get("WIN_KILLS", "40"))


def start_playing(i):
    data = fresh("random")
    return data, game.start(data, ["--autoplay", "--seed", "5", "--levels", "2", "--seconds", "400"])


seen, mid_write = random_kills(n, start_playing, lambda i: rng.uniform(0.3 * span, span) if i % 4 else rng.uniform(0, span),
                               lambda data, i: restart_and_check(data, f"random kill {i}"))
print(f"win kills: every step, a quit on the reward screen and {n} random kills ({mid_write} mid-write) left a state "
      f"the player saw (level index, levels won, coins -> kills: {dict(sorted(seen.items()))})")
