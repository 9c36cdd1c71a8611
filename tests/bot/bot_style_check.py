#!/usr/bin/env python3
"""Plays three levels headless with one of the bot's styles and checks the run report: the
levels were finished (two of three for the clumsy bot), no level shows the runner crashing into
the same thing over and over, and each style left its own mark: the collect bot took the plain
reward on every level (multiplier 1, a reward equal to the level's coins), the claim bot a
multiplier above 1 at least once, and the clumsy bot ran into something at least once.

With more than one seed each run is checked, and bots of different seeds must not have played
alike. Doctored copies of the report must each be refused, so a check that lets everything
through shows up here too.

usage: bot_style_check.py GAME WORKDIR STYLE [SECONDS [SEED ...]]"""
import copy
import json
import os
import sys

from bot_run import fail, play
from level_loop_run_check import ledger_problems

LEVELS = 3
# More crashes than this in one level is the runner bumping into one obstacle again and again.
MOST_CRASHES = 10


def crashes(level):
    return sum(level.get("crashes", {}).values())


def problems(style, doc, seconds):
    levels = doc.get("levels", [])
    if len(levels) < LEVELS:
        last = levels[-1] if levels else {}
        return ["the run ran out of its %s seconds after %d of %d level(s); the last one (%s) ended in %s, "
                "completed %s, multiplierClaimed %s, rewardCoins %s" %
                (seconds, len(levels), LEVELS, last.get("scene"), last.get("lastState"), last.get("completed"),
                 last.get("multiplierClaimed"), last.get("rewardCoins"))]
    levels = levels[:LEVELS]
    out = []
    need = 2 if style == "clumsy" else LEVELS
    won = sum(1 for l in levels if l.get("completed") is True)
    if won < need:
        out.append("only %d of %d levels completed, not %d" % (won, LEVELS, need))
    before = 0  # a fresh save
    for n, l in enumerate(levels):
        # Every coin accounted: the level's ledger takes the balance before it to its balanceAfter.
        out += ledger_problems(n, l, before)
        before = l.get("balanceAfter", before)
        # Reports that count crash loops must count none.
        if "crashLoops" in l and l["crashLoops"] != 0:
            out.append("level %d: crashLoops %r" % (n, l["crashLoops"]))
        if crashes(l) > MOST_CRASHES:
            out.append("level %d: %d crashes (%r), the runner stuck on an obstacle" % (n, crashes(l), l.get("crashes")))
        if style == "collect" and (l.get("multiplierClaimed") != 1 or l.get("rewardCoins") != l.get("levelCoins")):
            out.append("level %d: the collect bot got multiplier %r and reward %r for %r level coins" %
                       (n, l.get("multiplierClaimed"), l.get("rewardCoins"), l.get("levelCoins")))
    if style == "claim" and not any(l.get("multiplierClaimed", 0) > 1 for l in levels):
        out.append("the claim bot never claimed a multiplier above 1: %r" % [l.get("multiplierClaimed") for l in levels])
    if style == "clumsy" and sum(crashes(l) for l in levels) < 1:
        out.append("the clumsy bot never crashed in %d levels" % LEVELS)
    return out


def doctored(style, doc):
    """Copies of a good report that each miss one thing the check must notice."""
    def changed(change):
        d = copy.deepcopy(doc)
        change(d["levels"])
        return d
    out = [
        ("a level short", changed(lambda ls: ls.pop())),
        ("a crash loop counted", changed(lambda ls: ls[0].update(crashLoops=1))),
        ("the runner stuck on a block", changed(lambda ls: ls[1].update(crashes={"RunnerObstacle": 40}))),
        ("every level lost", changed(lambda ls: [l.update(completed=False) for l in ls])),
        ("a coin booked twice", changed(lambda ls: ls[1]["ledger"].update(pickup=ls[1]["ledger"]["pickup"] + 5))),
    ]
    if style == "collect":
        out.append(("a claimed multiplier", changed(lambda ls: ls[2].update(multiplierClaimed=3,
                                                                           rewardCoins=3 * ls[2]["levelCoins"]))))
    if style == "claim":
        out.append(("collects only", changed(lambda ls: [l.update(multiplierClaimed=1) for l in ls])))
    if style == "clumsy":
        out.append(("no crash", changed(lambda ls: [l.update(crashes={}) for l in ls])))
    return out


def played(doc):
    """What a bot did in each level, to tell two bots apart."""
    return [(l.get("gates"), l.get("crashes"), l.get("merges"), l.get("multiplierClaimed"), l.get("playSeconds"))
            for l in doc["levels"]]


def main():
    game, work, style = sys.argv[1], sys.argv[2], sys.argv[3]
    seconds = sys.argv[4] if len(sys.argv) > 4 else "400"
    seeds = sys.argv[5:] or ["0"]
    docs = []
    for seed in seeds:
        _, doc, data = play(game, os.path.join(work, "seed-" + seed), seconds,
                            ["--bot-style", style, "--levels", str(LEVELS), "--seed", seed])
        found = problems(style, doc, seconds)
        saved = json.load(open(os.path.join(data, "data.json")))["m_Currencies"]["m_Coin"]["m_Value"]
        if doc["levels"] and saved != doc["levels"][-1].get("balanceAfter"):
            found.append("the save holds %r coins, the report's last balanceAfter is %r" % (saved, doc["levels"][-1].get("balanceAfter")))
        if found:
            fail("the %s bot of seed %s: %s" % (style, seed, "; ".join(found)))
        for what, d in doctored(style, doc):
            if not problems(style, d, seconds):
                fail("the check would pass a %s run with %s" % (style, what))
        print("%s bot, seed %s: %s" % (style, seed, "; ".join(
            "%s completed %s, crashes %d, multiplier %s, reward %s of %s" %
            (l["scene"], l["completed"], crashes(l), l["multiplierClaimed"], l["rewardCoins"], l["levelCoins"])
            for l in doc["levels"][:LEVELS])))
        docs.append(doc)
    for i in range(1, len(docs)):
        if played(docs[i]) == played(docs[0]):
            fail("the %s bots of seeds %s and %s played alike" % (style, seeds[0], seeds[i]))


if __name__ == "__main__":
    main()
