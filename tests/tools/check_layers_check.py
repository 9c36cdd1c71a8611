#!/usr/bin/env python3
"""The layer check on small source trees: what it must refuse and what it must let through.

Usage: check_layers_check.py PATH/TO/check_layers.py
"""
import importlib.util
import pathlib
import sys
import tempfile

spec = importlib.util.spec_from_file_location("check_layers", sys.argv[1])
layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(layers)


def tree(root, files):
    src = pathlib.Path(root) / "src"
    for rel, text in files.items():
        path = src / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    (src / "platform").mkdir(exist_ok=True)
    return src


def faults(files, known=frozenset()):
    with tempfile.TemporaryDirectory() as root:
        src = tree(root, files)
        return layers.check(src) + layers.check_game(src) + layers.check_pairs(src, set(known))


# Each case: the files of a tree and a piece of every fault it must give (none: a clean tree).
CASES = [
    ("downward includes and includes of the platform are fine",
     {"ui/Screen.h": '#include "runner/RunnerPlayer.h"\n#include "platform/base/Log.h"\n',
      "runner/RunnerPlayer.h": '#include "core/EventManager.h"\n', "core/EventManager.h": "",
      "platform/base/Log.h": ""}, []),
    ("a gameplay folder including a screen",
     {"combat/BaseEnemy.cpp": '#include "ui/GameScreen.h"\n', "ui/GameScreen.h": ""},
     ["src/combat/BaseEnemy.cpp:1: combat includes ui, which lies above it"]),
    ("an include relative to the including file counts as well",
     {"data/Wallet.cpp": '#include "../upgrades/Income.h"\n', "upgrades/Income.h": ""},
     ["data includes upgrades, which lies above it"]),
    ("a game folder with no place in the order",
     {"gadgets/Thing.h": ""}, ["folder gadgets has no place in the game order"]),
    ("a header and a source that include each other's class",
     {"merge/Cell.h": "", "merge/Cell.cpp": '#include "merge/Cell.h"\n#include "merge/Item.h"\n',
      "merge/Item.h": "", "merge/Item.cpp": '#include "merge/Item.h"\n#include "merge/Cell.h"\n'},
     ["merge/Cell and merge/Item include each other"]),
    ("a pair inside the platform",
     {"platform/base/A.h": '#include "platform/base/B.h"\n', "platform/base/B.cpp": '#include "platform/base/A.h"\n',
      "platform/base/B.h": ""},
     ["platform/base/A and platform/base/B include each other"]),
]


def main():
    failed = 0
    for name, files, expected in CASES:
        got = faults(files)
        ok = len(got) == len(expected) and all(any(e in g for g in got) for e in expected)
        if not ok:
            failed += 1
            print(f"FAIL {name}: expected {expected}, got {got}")
    # A listed pair is let through while it lasts, and must come off the list once mended.
    pair = {"merge/Cell.cpp": '#include "merge/Item.h"\n', "merge/Item.cpp": '#include "merge/Cell.h"\n',
            "merge/Cell.h": "", "merge/Item.h": ""}
    if faults(pair, {("merge/Cell", "merge/Item")}):
        failed += 1
        print("FAIL a listed pair was refused")
    # Two headers that include each other are refused even when their classes are listed.
    headers = {"merge/Cell.h": '#include "merge/Item.h"\n', "merge/Item.h": '#include "merge/Cell.h"\n'}
    got = faults(headers, {("merge/Cell", "merge/Item")})
    if len(got) != 1 or "src/merge/Cell.h and src/merge/Item.h include each other" not in got[0]:
        failed += 1
        print(f"FAIL headers that include each other were let through a listed pair: {got}")
    gone = faults({"merge/Cell.cpp": ""}, {("merge/Cell", "merge/Item")})
    if len(gone) != 1 or "take them off KNOWN_PAIRS" not in gone[0]:
        failed += 1
        print(f"FAIL a mended pair left on the list was not reported: {gone}")
    print(f"{len(CASES) + 3 - failed} of {len(CASES) + 3} cases pass")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
