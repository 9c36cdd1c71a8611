#!/usr/bin/env python3
"""Plays the game headless with the player bot and checks the report's account of each level
against the save file: the coin balance the run leaves (m_Currencies.m_Coin.m_Value in data.json)
must equal what the levels paid (levelCoins), plus what their rewards paid (rewardCoins), less
what the upgrades bought on the wait screens cost. Every level entry carries the keys the tools
read. Doctored copies of the report (a level's coins raised, an upgrade dropped, a key missing, a
claimed multiplier that does not match the reward) must each be refused.

usage: level_loop_run_check.py GAME WORKDIR [SECONDS] [MIN_COMPLETED]
With MIN_COMPLETED > 0 the run must also win that many levels in a row from Level01, claim a
multiplier above 1 at least once and buy at least one upgrade."""
import copy
import json
import os
import shutil
import subprocess
import sys

KEYS = ("completed", "distancePastFinish", "highScore", "multiplierClaimed", "levelCoins", "rewardCoins",
        "balanceAfter", "upgradesBought", "playSeconds")


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def problems(doc, balance, min_completed):
    out = []
    levels = doc.get("levels")
    if not isinstance(levels, list) or not levels:
        return ["the report lists no level"]
    total = 0
    for n, l in enumerate(levels):
        missing = [k for k in KEYS if k not in l]
        if missing:
            out.append("level %d has no %s" % (n, ", ".join(missing)))
            continue
        for u in l["upgradesBought"]:
            if not isinstance(u, dict) or sorted(u) != ["cost", "id", "level"] or u["cost"] < 0 or u["level"] < 1:
                out.append("level %d: an upgrade is not {id, level, cost}: %r" % (n, u))
            else:
                total -= u["cost"]
        total += l["levelCoins"] + l["rewardCoins"]
        if l["levelCoins"] < 0 or l["rewardCoins"] < 0:
            out.append("level %d pays a negative amount" % n)
        # A reward is the level's coins times the multiplier claimed (1 for a collect).
        if l["rewardCoins"] and l["rewardCoins"] != l["levelCoins"] * l["multiplierClaimed"]:
            out.append("level %d: reward %d is not %d x %d" % (n, l["rewardCoins"], l["levelCoins"], l["multiplierClaimed"]))
        if not l["completed"] and (l["levelCoins"] or l["rewardCoins"]):
            out.append("level %d paid without being won" % n)
    if total != balance:
        out.append("the saved balance %d is not what the levels and rewards paid less the upgrades (%d)" % (balance, total))
    if min_completed > 0:
        won = 0
        for n, l in enumerate(levels):
            if not l.get("completed") or l.get("scene") != "Level%02d" % (n + 1):
                break
            won += 1
        if won < min_completed:
            out.append("only %d levels won in a row from Level01, not %d" % (won, min_completed))
        if not any(l.get("multiplierClaimed", 0) > 1 for l in levels):
            out.append("no multiplier above 1 claimed")
        if not any(l.get("upgradesBought") for l in levels):
            out.append("no upgrade bought")
    return out


def main():
    game, work = sys.argv[1], sys.argv[2]
    seconds = sys.argv[3] if len(sys.argv) > 3 else "120"
    min_completed = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data, report = os.path.join(work, "data"), os.path.join(work, "report.json")
    run = subprocess.run([game, "--headless", "--autoplay", "--seconds", seconds, "--report", report, "--data-dir", data,
                          "--quiet"], capture_output=True, text=True, timeout=900)
    if run.returncode != 0:
        fail("the game exited with %d: %s" % (run.returncode, run.stderr[-2000:]))
    doc = json.load(open(report))
    balance = json.load(open(os.path.join(data, "data.json")))["m_Currencies"]["m_Coin"]["m_Value"]
    found = problems(doc, balance, min_completed)
    if found:
        fail("; ".join(found))

    # The check itself must see through a doctored report.
    first = doc["levels"][0]
    doctored = []
    d = copy.deepcopy(doc)
    d["levels"][0]["levelCoins"] += 7
    doctored.append(("coins raised", d, balance))
    d = copy.deepcopy(doc)
    del d["levels"][-1]["balanceAfter"]
    doctored.append(("a key missing", d, balance))
    d = copy.deepcopy(doc)
    d["levels"][0]["upgradesBought"] = list(first["upgradesBought"]) + [{"id": "Range", "level": 2, "cost": 50}]
    doctored.append(("an upgrade added", d, balance))
    d = copy.deepcopy(doc)
    d["levels"][0].update(completed=True, levelCoins=40, rewardCoins=120, multiplierClaimed=2)
    doctored.append(("a reward that is not the multiplier", d, balance + 160))
    for name, d, b in doctored:
        if not problems(d, b, min_completed):
            fail("a doctored report (%s) passes the check" % name)
    print("ok: %d levels, balance %d" % (len(doc["levels"]), balance))


main()
