#!/usr/bin/env python3
"""Plays the game headless with the player bot for 1500 seconds and checks that it wins at least
eight of the ten built levels on its first pass through the list (buying upgrades between them),
and that the levels grow harder: the later five hold more gates and enemies and tougher bonus
blocks than the first five, by their scene files and by what the bot met in them. Doctored
copies of the report (levels lost, the list cut short) must each be refused.

usage: ten_levels_run_check.py GAME ASSETS WORKDIR"""
import copy
import json
import os
import sys

from bot_run import fail, play

LEVELS = ["Level%02d" % i for i in range(1, 11)]


def scene_counts(assets, name):
    """Gate rows, enemies and the bonus blocks' starting health of one level's scene file."""
    objs = json.load(open(os.path.join(assets, "scenes", name + ".scene.json")))["objects"]
    gates = sum(1 for o in objs if o.get("template", "").startswith("Gates/"))
    enemies = sum(1 for o in objs if o.get("template") == "Obstacles/Enemy")
    health = 0
    for o in objs:
        for c in o.get("components", []):
            if c.get("type") == "HealthFixer":
                health = c.get("fields", {}).get("_basicObstacleHealthStartValue", 0)
    return gates, enemies, health


def problems(doc, assets):
    out = []
    first_pass = doc.get("levels", [])[:len(LEVELS)]
    scenes = [l.get("scene") for l in first_pass]
    if scenes != LEVELS:
        out.append("the first pass played %r, not the ten levels in order" % scenes)
    won = sum(1 for l in first_pass if l.get("completed") is True)
    if won < 8:
        out.append("only %d of the first ten levels won" % won)
    if not any(l.get("upgradesBought") for l in first_pass):
        out.append("no upgrade bought between the levels")
    counts = [scene_counts(assets, n) for n in LEVELS]
    early, late = counts[:5], counts[5:]
    for i, what in enumerate(("gates", "enemies", "block health")):
        if sum(c[i] for c in late) <= sum(c[i] for c in early):
            out.append("the later levels hold no more %s than the first: %r" % (what, [c[i] for c in counts]))
    met = [l.get("enemiesKilled", 0) for l in first_pass]
    if len(met) == len(LEVELS) and sum(met[5:]) <= sum(met[:5]):
        out.append("the bot met no more enemies in the later levels: %r" % met)
    return out


def main():
    game, assets, work = sys.argv[1], sys.argv[2], sys.argv[3]
    _, doc, _ = play(game, work, 1500)
    found = problems(doc, assets)
    if found:
        fail("; ".join(found) + "\nreport levels: %r" % [(l.get("scene"), l.get("completed")) for l in doc.get("levels", [])])

    def doctored(change):
        d = copy.deepcopy(doc)
        change(d["levels"])
        return d

    def lose(levels, n):
        for l in levels[:n]:
            l["completed"] = False

    for name, bad in [("three levels lost", doctored(lambda ls: lose(ls, 3))),
                      ("the list cut short", doctored(lambda ls: ls.__delitem__(slice(5, None)))),
                      ("no upgrades", doctored(lambda ls: [l.update(upgradesBought=[]) for l in ls]))]:
        if not problems(bad, assets):
            fail("a doctored report passed: " + name)
    won = sum(1 for l in doc["levels"][:len(LEVELS)] if l.get("completed"))
    print("ok: %d of the ten levels won on the first pass; enemies met %r" %
          (won, [l.get("enemiesKilled", 0) for l in doc["levels"][:len(LEVELS)]]))


if __name__ == "__main__":
    main()
