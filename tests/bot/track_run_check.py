#!/usr/bin/env python3
"""Plays the first level headless with the player bot and checks what the run report says the
track did: at least one gate barrier broken, one rope barrier cut, two coins picked up, and the
run reached the merge area (stopped there, or past it once the bot has ended the merge phase),
and the level played its shot, gate-hit, merge and coin sounds.

The counts are checked against each other and against the save file the run leaves: a cut rope
barrier needs its ropes cut, every coin pickup pays the first level's "Money" value, and the
level coins saved at exit are what the pickups and the killed enemies paid. Doctored copies of
the report (counts raised by hand, a key missing, a run that never reached the merge area) must
each be refused."""
import json
import os
import sys

from bot_run import fail, play, with_first

KEYS = ("crashes", "enemiesKilled", "barriersBroken", "ropeBarriersCut", "ropesCut", "coinsPickedUp", "coinsFromPickups",
        "blocksBroken", "coinsFromBlocks")
TAGS = {"RunnerObstacle", "RopeObstacle", "GateObstacle", "Enemy"}
SOUNDS = ("shot", "gate_hit", "merge", "coin")


def upgrade_value(assets, prop, index):
    doc = json.load(open(os.path.join(assets, "Resources/Programming/Assets/RemoteVariables.asset.json")))
    for p in doc["fields"]["m_IncrementalData"]["m_List"]:
        if p["m_Id"] == prop:
            values = p["m_Values"]
            return float(values[min(index, len(values) - 1)]["m_Value"])
    fail("no %r upgrade in the shipped tuning" % prop)


def enemy_pay(assets):
    doc = json.load(open(os.path.join(assets, "templates/Obstacles/Enemy.template.json")))
    for c in doc["objects"][0]["components"]:
        if c["type"] == "BaseEnemy":
            return float(c["fields"].get("_moneyValue", 10))
    fail("the enemy template has no BaseEnemy")


def problems(events, doc, save, money, income, pay):
    out = []
    if "PlayStart" not in events:
        out.append("no PlayStart in the trace")
    levels = doc.get("levels", [])
    if not levels or levels[0].get("scene") != "Level01" or levels[0].get("index") != 0:
        return out + ["the report does not start with Level01: %s" % [l.get("scene") for l in levels]]
    l = levels[0]
    for k in KEYS:
        if k not in l:
            out.append("no %r in the report" % k)
    if out:
        return out
    crashes = l["crashes"]
    if not isinstance(crashes, dict) or any(t not in TAGS or not isinstance(n, int) or n < 1 for t, n in crashes.items()):
        out.append("crashes are not counts by tag: %r" % crashes)
    for k in KEYS[1:6]:
        if not isinstance(l[k], int) or l[k] < 0:
            out.append("%s is not a count: %r" % (k, l[k]))
    if out:
        return out
    if l["barriersBroken"] < 1:
        out.append("no gate barrier broken")
    if l["ropeBarriersCut"] < 1:
        out.append("no rope barrier cut")
    if l["coinsPickedUp"] < 2:
        out.append("only %d coin(s) picked up" % l["coinsPickedUp"])
    stopped = l.get("lastState") in ("SimulationExit", "BuggyLevel") or (l.get("lastState") == "Simulation" and l.get("runSpeed") == 0)
    if not stopped or not l.get("trackPosition", 0) > 0.5:
        out.append("the run did not stop in the merge area: %r" % {k: l.get(k) for k in ("lastState", "runSpeed", "trackPosition")})
    # The counts hold together.
    if l["ropesCut"] < 2 * l["ropeBarriersCut"]:
        out.append("%d rope barrier(s) of two ropes cut with %d rope(s)" % (l["ropeBarriersCut"], l["ropesCut"]))
    if abs(l["coinsFromPickups"] - money * l["coinsPickedUp"]) > 1e-6:
        out.append("%d pickup(s) of %g paid %r" % (l["coinsPickedUp"], money, l["coinsFromPickups"]))
    # Past the merge phase the exit figure's money gates and the bonus blocks pay too; a block's
    # pay is not the same for every block, so only their total can be held against the save.
    gates = sum(round(income * g["value"]) for g in l.get("gates", []) if g.get("type") == "Money")
    blocks = income * l["coinsFromBlocks"] if l["blocksBroken"] > 0 else 0
    if l["blocksBroken"] == 0 and l["coinsFromBlocks"] != 0:
        out.append("no block broken but %r coins from blocks" % l["coinsFromBlocks"])
    paid = (sum(round(income * money) for _ in range(l["coinsPickedUp"])) + sum(round(income * pay) for _ in range(l["enemiesKilled"]))
            + gates)
    # A won level has put its coins in the wallet (the save's level coins are the next level's);
    # one still under way holds them as level coins in the save.
    if l.get("completed"):
        held, where = l.get("levelCoins"), "the level credited"
    else:
        held, where = save.get("m_InGameCurrencies", {}).get("m_Coin", {}).get("m_Value"), "the save holds"
    if held is None or abs(held - paid - blocks) > 0.5 * max(1, l["blocksBroken"]):
        out.append("%s %r level coins, the report accounts for %g" % (where, held, paid + blocks))
    sounds = l.get("soundsPlayed")
    if not isinstance(sounds, dict) or any(not isinstance(n, int) or n < 1 for n in sounds.values()):
        return out + ["soundsPlayed is not counts by clip: %r" % sounds]
    for clip in SOUNDS:
        if sounds.get(clip, 0) < 1:
            out.append("no %r sound played" % clip)
    if sounds.get("coin", 0) < l["coinsPickedUp"]:
        out.append("%d coin(s) picked up with %d coin sound(s)" % (l["coinsPickedUp"], sounds.get("coin", 0)))
    return out


def doctored(doc):
    first = lambda change: with_first(doc, change)
    return [
        ("a coin added by hand", first(lambda l: l.update(coinsPickedUp=l["coinsPickedUp"] + 1,
                                                               coinsFromPickups=l["coinsFromPickups"] + 10))),
        ("coins without their value", first(lambda l: l.update(coinsPickedUp=l["coinsPickedUp"] + 2))),
        ("a rope barrier cut without ropes", first(lambda l: l.update(ropeBarriersCut=l["ropeBarriersCut"] + 1))),
        ("no barrier broken", first(lambda l: l.update(barriersBroken=0))),
        ("a missing key", first(lambda l: l.pop("ropesCut"))),
        ("a crash of an unknown kind", first(lambda l: l["crashes"].update(Nothing=1))),
        ("a silent level", first(lambda l: l.update(soundsPlayed={}))),
        ("coins picked up in silence", first(lambda l: l["soundsPlayed"].update(coin=max(1, l["coinsPickedUp"] - 1)))),
        ("never reached the merge area", first(lambda l: l.update(lastState="Runner", runSpeed=4, trackPosition=0.4))),
    ]


def main():
    assets = sys.argv[2]
    events, doc, data = play(sys.argv[1], sys.argv[3], 70)
    save = json.load(open(os.path.join(data, "data.json")))
    money, income, pay = upgrade_value(assets, "Money", 0), upgrade_value(assets, "Income", 0), enemy_pay(assets)
    found = problems(events, doc, save, money, income, pay)
    if found:
        fail("; ".join(found) + "\nreport: " + json.dumps(doc["levels"][0] if doc.get("levels") else doc))
    for what, d in doctored(doc):
        if not problems(events, d, save, money, income, pay):
            fail("the check would pass a report with %s" % what)
    l = doc["levels"][0]
    print("track run: %s, sounds %s" % ({k: l[k] for k in KEYS}, l["soundsPlayed"]))


if __name__ == "__main__":
    main()
