#!/usr/bin/env python3
"""Plays the game headless with the player bot and checks the report's account of each level
against the save file: the coin balance the run leaves (m_Currencies.m_Coin.m_Value in data.json)
must equal what the levels paid (levelCoins), plus what their rewards paid (rewardCoins), less
what the upgrades bought on the wait screens cost. Every level entry carries the keys the tools
read. Each level's ledger (source -> coins, spending negative) must account for its balance:
balanceAfter is the balance before it (the save's, for the first level) plus the ledger's sum, and
a won level's pickups, blocks, reward and upgrades agree with the other keys. Doctored copies of
the report (a level's coins raised, an upgrade dropped, a key missing, a claimed multiplier that
does not match the reward, a ledger or a balance changed) must each be refused.

usage: level_loop_run_check.py GAME WORKDIR [SECONDS] [MIN_COMPLETED] [SEEDS] [START_COINS]
With MIN_COMPLETED > 0 the run must also win that many levels in a row from Level01, claim a
multiplier above 1 at least once and buy at least one upgrade. SEEDS (comma-separated) plays one
run per seed; START_COINS starts each run from a save holding that many coins."""
import copy
import json
import os
import shutil
import subprocess
import sys

KEYS = ("completed", "distancePastFinish", "highScore", "multiplierClaimed", "levelCoins", "rewardCoins",
        "balanceAfter", "ledger", "upgradesBought", "playSeconds")
SOURCES = ["pickup", "enemy", "block", "reward", "upgrade", "shop", "debug"]


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def ledger_problems(n, l, before):
    out = []
    ledger = l["ledger"]
    if not isinstance(ledger, dict) or list(ledger) != SOURCES or not all(isinstance(v, int) for v in ledger.values()):
        return ["level %d: the ledger is not %s -> coins: %r" % (n, "/".join(SOURCES), ledger)]
    if l["balanceAfter"] != before + sum(ledger.values()):
        out.append("level %d: balanceAfter %d is not %d + the ledger's %d" % (n, l["balanceAfter"], before, sum(ledger.values())))
    if l["balanceAfter"] < 0:
        out.append("level %d: the balance went below 0" % n)
    if ledger["reward"] != l["rewardCoins"]:
        out.append("level %d: ledger reward %d is not rewardCoins %d" % (n, ledger["reward"], l["rewardCoins"]))
    costs = sum(u.get("cost", 0) for u in l["upgradesBought"] if isinstance(u, dict))
    if ledger["upgrade"] != -costs:
        out.append("level %d: ledger upgrade %d is not the upgrades' cost %d" % (n, ledger["upgrade"], costs))
    if l["completed"]:
        for source, key in (("pickup", "coinsFromPickups"), ("block", "coinsFromBlocks")):
            if key in l and ledger[source] != l[key]:
                out.append("level %d: ledger %s %d is not %s %r" % (n, source, ledger[source], key, l[key]))
        if ledger["debug"] == 0 and l["levelCoins"] != ledger["pickup"] + ledger["enemy"] + ledger["block"]:
            out.append("level %d: levelCoins %d is not its pickups, enemies and blocks" % (n, l["levelCoins"]))
    return out


def problems(doc, balance, min_completed, start=0):
    out = []
    levels = doc.get("levels")
    if not isinstance(levels, list) or not levels:
        return ["the report lists no level"]
    total = start
    before = start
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
        if l["multiplierClaimed"] and l["rewardCoins"] != l["levelCoins"] * l["multiplierClaimed"]:
            out.append("level %d: multiplier %d claimed but reward %d paid" % (n, l["multiplierClaimed"], l["rewardCoins"]))
        if not l["completed"] and (l["levelCoins"] or l["rewardCoins"] or l["multiplierClaimed"]):
            out.append("level %d paid without being won" % n)
        out += ledger_problems(n, l, before)
        before = l["balanceAfter"]
    if levels[-1].get("balanceAfter") != balance:
        out.append("the saved balance %d is not the last level's balanceAfter %r" % (balance, levels[-1].get("balanceAfter")))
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


def play(game, work, seconds, seed, start):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data, report = os.path.join(work, "data"), os.path.join(work, "report.json")
    if start:
        os.makedirs(data)
        with open(os.path.join(data, "data.json"), "w") as f:
            json.dump({"m_Currencies": {"m_Coin": {"m_Value": start, "m_MaxValue": 0}}}, f)
    cmd = [game, "--headless", "--autoplay", "--seconds", seconds, "--report", report, "--data-dir", data, "--quiet"]
    if seed is not None:
        cmd += ["--seed", str(seed)]
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=900)
    if run.returncode != 0:
        fail("the game exited with %d: %s" % (run.returncode, run.stderr[-2000:]))
    doc = json.load(open(report))
    balance = json.load(open(os.path.join(data, "data.json")))["m_Currencies"]["m_Coin"]["m_Value"]
    return doc, balance


def main():
    game, work = sys.argv[1], sys.argv[2]
    seconds = sys.argv[3] if len(sys.argv) > 3 else "120"
    min_completed = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    seeds = [int(s) for s in sys.argv[5].split(",")] if len(sys.argv) > 5 and sys.argv[5] else [None]
    start = int(sys.argv[6]) if len(sys.argv) > 6 else 0
    for seed in seeds:
        doc, balance = play(game, os.path.join(work, "seed-%s" % seed), seconds, seed, start)
        found = problems(doc, balance, min_completed, start)
        if found:
            fail("seed %s: %s" % (seed, "; ".join(found)))
        doctor(doc, balance, min_completed, start)
        print("ok: seed %s, %d levels, balance %d" % (seed, len(doc["levels"]), balance))


def doctor(doc, balance, min_completed, start):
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
    d = copy.deepcopy(doc)
    d["levels"][0]["ledger"]["enemy"] += 5
    doctored.append(("a ledger entry raised", d, balance))
    d = copy.deepcopy(doc)
    d["levels"][-1]["balanceAfter"] += 1
    doctored.append(("a balance that the ledger does not explain", d, balance + 1))
    d = copy.deepcopy(doc)
    d["levels"][0].update(completed=False, levelCoins=0, rewardCoins=0, multiplierClaimed=3)
    doctored.append(("a multiplier claimed on a level not won", d, balance))
    for name, d, b in doctored:
        if not problems(d, b, min_completed, start):
            fail("a doctored report (%s) passes the check" % name)


if __name__ == "__main__":
    main()
