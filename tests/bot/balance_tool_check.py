"""The balance tool on a tiny run: two seeded sessions of two levels each give a CSV with one row
per session and level and the expected columns, the plots as PNG files, and a summary;
each session's game stopped after its two levels, and its merges are the report's. Bad options are refused with one message."""
import csv
import json
import os
import shutil
import subprocess
import sys

COLUMNS = ["session", "seed", "played", "level", "scene", "completed", "playSeconds", "levelCoins", "rewardCoins",
           "multiplierClaimed", "balanceAfter", "upgradeFireRate", "upgradeRange", "upgradeYear", "upgradeIncome",
           "upgradeCost", "dpsAtMergeEnd", "weaponsMounted", "weaponLevels", "crashes", "highScore", "blockHealth", "merges", "itemsFreed"]
PLOTS = ["coins_by_level.png", "upgrades_by_level.png", "completion_and_time_by_level.png", "dps_vs_block_health.png",
         "merges_by_level.png", "dps_and_block_health_by_level.png"]


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


tool, game, assets, work = sys.argv[1:5]
shutil.rmtree(work, ignore_errors=True)
base = [tool, "--game", game, "--assets", assets]
run = subprocess.run(base + ["--sessions", "2", "--levels", "2", "--out", work], capture_output=True, text=True, timeout=600)
if run.returncode != 0:
    fail("the tool exited with %d:\n%s%s" % (run.returncode, run.stdout, run.stderr))
if "p50" not in run.stdout or "completed" not in run.stdout:
    fail("no summary with percentiles:\n" + run.stdout)

with open(os.path.join(work, "balance.csv")) as f:
    reader = csv.DictReader(f)
    if reader.fieldnames != COLUMNS:
        fail("columns %s, expected %s" % (reader.fieldnames, COLUMNS))
    rows = list(reader)
if [(r["session"], r["played"]) for r in rows] != [("0", "1"), ("0", "2"), ("1", "1"), ("1", "2")]:
    fail("expected rows for two sessions of two levels, got %s" % [(r["session"], r["played"]) for r in rows])
if len({r["seed"] for r in rows}) != 2:
    fail("the two sessions ran with the same seed")
for r in rows:
    if r["level"] != r["played"] or r["completed"] != "1":
        fail("the bot should win the first two levels in order: %s" % r)
    if not (30 < float(r["playSeconds"]) < 120) or int(r["levelCoins"]) <= 0 or float(r["blockHealth"]) <= 0:
        fail("implausible figures: %s" % r)
for s in ("000", "001"):
    levels = json.load(open(os.path.join(work, "sessions", s, "report.json")))["levels"]
    got = [r["merges"] for r in rows if r["session"] == str(int(s))]
    if got != [str(l["merges"]) for l in levels]:
        fail("session %s: merges %s, the report says %s" % (s, got, [l["merges"] for l in levels]))
for n in PLOTS:
    p = os.path.join(work, n)
    if not os.path.isfile(p) or open(p, "rb").read(8) != b"\x89PNG\r\n\x1a\n":
        fail("no PNG plot " + p)
for s in ("000", "001"):
    levels = json.load(open(os.path.join(work, "sessions", s, "report.json")))["levels"]
    if len(levels) != 2:
        fail("session %s played %d levels, not stopped after 2" % (s, len(levels)))

for bad, says in ((["--sessions", "0", "--levels", "1", "--out", work], "--sessions"),
                  (["--sessions", "1", "--levels", "1", "--out", work, "--dt", "0.5"], "--dt")):
    run = subprocess.run(base + bad, capture_output=True, text=True, timeout=60)
    if run.returncode == 0 or says not in run.stderr:
        fail("%s: expected a refusal naming %s, got %d: %s" % (bad, says, run.returncode, run.stderr))
run = subprocess.run([game, "--headless", "--levels", "0"], capture_output=True, text=True, timeout=60)
if run.returncode == 0 or "--levels" not in run.stderr:
    fail("the game took --levels 0: %s" % run.stderr)
print("ok")
