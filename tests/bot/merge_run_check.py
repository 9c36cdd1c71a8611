#!/usr/bin/env python3
"""Plays the first level headless with the player bot for 90 seconds and checks what the run
report and the event trace say of the merge phase: at least three items freed from their ropes,
at least one merge made by dragging, the phase ended by the end-of-merge button, at least one
weapon mounted on the exit figure, and the run gone on past the merge area.

The counts are held against each other: the freed items by type add up to those freed, every item in the grid came off a rope or is the one
spawned weapon, every merge leaves one item fewer, a merge makes a level above one, no mounted
weapon is above the highest level the grid saw, and a grid with weapons shows a damage figure.
Doctored copies of the report and trace must each be refused."""
import json
import sys

from bot_run import fail, play, with_first

KEYS = ("itemsFreed", "itemsInGrid", "merges", "highestItemLevel", "dpsAtMergeEnd", "weaponsMounted", "simulationFinished")
PAST_MERGE = ("SimulationExit", "BuggyLevel")
TYPES = {"Weapon", "FireRate", "Range", "AdditionalBullet"}


def is_count(v):
    return isinstance(v, int) and not isinstance(v, bool) and v >= 0


def problems(events, doc):
    out = []
    if "SimulationFinished" not in events:
        out.append("no SimulationFinished in the trace")
    levels = doc.get("levels", [])
    if not levels or levels[0].get("scene") != "Level01" or levels[0].get("index") != 0:
        return out + ["the report does not start with Level01: %s" % [l.get("scene") for l in levels]]
    l = levels[0]
    missing = [k for k in KEYS if k not in l]
    if missing:
        return out + ["no %s in the report" % ", ".join(missing)]
    for k in KEYS[:4]:
        if not is_count(l[k]):
            out.append("%s is not a count: %r" % (k, l[k]))
    mounted = l["weaponsMounted"]
    if not isinstance(mounted, list) or not all(is_count(w) and 1 <= w <= 6 for w in mounted) or len(mounted) > 6:
        out.append("weaponsMounted is not a list of up to six weapon levels: %r" % mounted)
    if not isinstance(l["simulationFinished"], bool) or not isinstance(l["dpsAtMergeEnd"], (int, float)):
        out.append("simulationFinished or dpsAtMergeEnd of the wrong kind: %r" % {k: l[k] for k in KEYS[4:]})
    if out:
        return out
    if l["itemsFreed"] < 3:
        out.append("only %d item(s) freed" % l["itemsFreed"])
    if l["merges"] < 1:
        out.append("no merge made")
    if not l["simulationFinished"]:
        out.append("the merge phase never ended")
    if not mounted:
        out.append("no weapon mounted on the exit figure")
    if l.get("lastState") not in PAST_MERGE:
        out.append("the run ended in %r, not past the merge phase" % l.get("lastState"))
    # The counts hold together.
    if l["itemsInGrid"] > l["itemsFreed"] + 1:
        out.append("%d item(s) in the grid from %d freed and one spawn at most" % (l["itemsInGrid"], l["itemsFreed"]))
    if l["itemsInGrid"] - l["merges"] < 1:
        out.append("%d merge(s) of %d item(s) in the grid" % (l["merges"], l["itemsInGrid"]))
    by_type = l.get("itemsFreedByType")
    if not isinstance(by_type, dict) or sum(by_type.values()) != l["itemsFreed"] or not set(by_type) <= TYPES:
        out.append("itemsFreedByType %r does not add up to the %d item(s) freed" % (by_type, l["itemsFreed"]))
    if l["merges"] > 0 and l["highestItemLevel"] < 2:
        out.append("merges made but the highest level is %d" % l["highestItemLevel"])
    if mounted and max(mounted) > l["highestItemLevel"]:
        out.append("a level %d weapon mounted, the grid saw level %d at most" % (max(mounted), l["highestItemLevel"]))
    if mounted and not l["dpsAtMergeEnd"] > 0:
        out.append("weapons mounted but the label showed %r" % l["dpsAtMergeEnd"])
    return out


def doctored(events, doc):
    first = lambda change: with_first(doc, change)
    return [
        ("no SimulationFinished", [e for e in events if e != "SimulationFinished"], doc),
        ("two items freed", events, first(lambda l: l.update(itemsFreed=2, itemsInGrid=min(l["itemsInGrid"], 3)))),
        ("no merge", events, first(lambda l: l.update(merges=0))),
        ("freed items not counted by type", events, first(lambda l: l.update(itemsFreedByType={"Weapon": 1}))),
        ("a phase that never ended", events, first(lambda l: l.update(simulationFinished=False))),
        ("no weapon mounted", events, first(lambda l: l.update(weaponsMounted=[]))),
        ("a run still in the merge phase", events, first(lambda l: l.update(lastState="Simulation"))),
        ("more items in the grid than freed", events, first(lambda l: l.update(itemsInGrid=l["itemsFreed"] + 2))),
        ("merges made of nothing", events, first(lambda l: l.update(merges=l["itemsInGrid"]))),
        ("a weapon above any level in the grid", events, first(lambda l: l.update(weaponsMounted=[l["highestItemLevel"] + 1]))),
        ("weapons and no damage figure", events, first(lambda l: l.update(dpsAtMergeEnd=0))),
        ("a count as text", events, first(lambda l: l.update(merges=str(l["merges"])))),
        ("a missing key", events, first(lambda l: l.pop("itemsFreed"))),
    ]


def main():
    events, doc, _ = play(sys.argv[1], sys.argv[2], 90)
    found = problems(events, doc)
    if found:
        fail("; ".join(found) + "\nreport: " + json.dumps(doc["levels"][0] if doc.get("levels") else doc))
    for what, ev, d in doctored(events, doc):
        if not problems(ev, d):
            fail("the check would pass a run with %s" % what)
    l = doc["levels"][0]
    print("merge run: %s, ended in %s" % ({k: l[k] for k in KEYS}, l["lastState"]))


if __name__ == "__main__":
    main()
