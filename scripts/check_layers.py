#!/usr/bin/env python3
"""Fails when a folder of src/platform/ includes a folder above it, when the platform includes
the game (any folder under src/ other than platform/), when a game folder includes a game folder
above it, or when two files include each other (a header and its source count as one file).
Prints one line per such include, naming the file, the line and the two folders.

Usage: check_layers.py [source root, default: the repository's src/]
"""
import pathlib
import re
import sys

# Lowest first; a folder includes only itself and folders before it.
ORDER = [
    "base", "serialize", "assets", "time", "scene",
    "physics", "input", "spline", "rope", "animation", "pool", "tween", "audio",
    "render", "ui",
    "feedback", "debugpanel",
    "app",
]
RANK = {name: i for i, name in enumerate(ORDER)}

# The game's folders on top of the platform, lowest first, with the same rule: the game's own
# services and records, the level flow over them, the runner kit and the gameplay on that, the
# screens (which listen to gameplay, never the other way), the developers' options, and the run
# report and the bots (which watch and drive all of it) over everything.
GAME_ORDER = [
    "core", "data", "upgrades", "flow", "pooling", "feedbacks",
    "runner_kit", "combat", "merge", "runner",
    "ui",
    "debug", "report", "bot",
]
GAME_RANK = {name: i for i, name in enumerate(GAME_ORDER)}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inl")


def included_parts(include, including_file, src):
    """The include as parts of a path under src/, or None when it points elsewhere."""
    local = (including_file.parent / include).resolve()
    if local.is_file():
        try:
            return local.relative_to(src.resolve()).parts
        except ValueError:
            return None
    return pathlib.PurePosixPath(include).parts


# Classes whose sources include each other's header today (an owner and the parts that call it
# back), left to be mended: a pair not listed fails, and so does a listed pair that no longer
# includes each other, so the list only shrinks. Two headers that include each other always fail.
KNOWN_PAIRS = {
    ("data/PlayerData", "data/Wallet"),
    ("flow/LevelLoopStateDB", "flow/State"),
    ("merge/Cell", "merge/MergeableItem"),
    ("merge/ItemManager", "merge/MergeableItem"),
    ("platform/physics/Collider", "platform/physics/PhysicsWorld"),
    ("platform/physics/PhysicsWorld", "platform/physics/PhysicsWorldImpl"),
    ("platform/physics/PhysicsWorldImpl", "platform/physics/SweepBroadphase"),
    ("platform/scene/Component", "platform/scene/GameObject"),
    ("platform/scene/GameObject", "platform/scene/Runtime"),
    ("platform/scene/GameObject", "platform/scene/SceneManager"),
    ("platform/scene/GameObject", "platform/scene/Transform"),
    ("platform/scene/Runtime", "platform/scene/SceneState"),
    ("platform/scene/SceneManager", "platform/scene/SceneState"),
    ("platform/ui/Selectable", "platform/ui/UIInput"),
    ("runner/CompletedLevelController", "runner/RunnerPlayer"),
    ("runner_kit/BaseMovementSystem", "runner_kit/HorizontalMovementSystem"),
    ("runner_kit/FlySystem", "runner_kit/Runner"),
    ("runner_kit/JumpSystem", "runner_kit/Runner"),
    ("ui/ShopGroup", "ui/ShopScreen"),
    ("ui/ShopGroup", "ui/ShopTab"),
}


def sources(root):
    for path in sorted(root.rglob("*")):
        if path.suffix in SOURCE_SUFFIXES and path.is_file():
            yield path


def includes(path, src):
    """(line number, include as parts of a path under src/) for each include that points there."""
    for lineno, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        m = INCLUDE.match(line)
        if m:
            parts = included_parts(m.group(1), path, src)
            if parts and len(parts) >= 2:
                yield lineno, parts


def against(rank, folder, target, what):
    """The fault of `folder` including `target` under an order, or None."""
    if target not in rank:
        return f"{folder} includes {target}, a folder with no place in the {what}"
    if rank[target] > rank[folder]:
        return f"{folder} includes {target}, which lies above it"
    return None


def folder_within(src, root, parts):
    """The folder of `root` an include (parts of a path under src/) points into, or None."""
    prefix = root.relative_to(src).parts
    if tuple(parts[:len(prefix)]) != prefix or len(parts) < len(prefix) + 2:
        return None
    folder = parts[len(prefix)]
    if not (root / folder).is_dir() or (root == src and folder == "platform"):
        return None
    return folder


def check_folders(src, root, rank, what, judge_outside):
    """Each file in a folder of `root` against `rank`. An include of another folder of `root` must
    not lie above; `judge_outside(folder, parts)` gives the fault of any other include, or None."""
    faults = []
    for path in sources(root):
        rel = path.relative_to(root)
        if len(rel.parts) < 2 or (root == src and rel.parts[0] == "platform"):
            continue
        shown = path.relative_to(src.parent)
        folder = rel.parts[0]
        if folder not in rank:
            faults.append(f"{shown}: folder {folder} has no place in the {what}")
            continue
        for lineno, parts in includes(path, src):
            target = folder_within(src, root, parts)
            if target is None:
                fault = judge_outside(folder, parts)
            else:
                fault = None if target == folder else against(rank, folder, target, what)
            if fault:
                faults.append(f"{shown}:{lineno}: {fault}")
    return faults


def check_game(src):
    # Outside the game's folders lie the platform and the libraries, all below.
    return check_folders(src, src, GAME_RANK, "game order", lambda folder, parts: None)


def headers_include_each_other(src, unit, other):
    def included(a, b):
        header = src / (a + ".h")
        return header.is_file() and any(pathlib.PurePosixPath(*parts).with_suffix("").as_posix() == b
                                        for _, parts in includes(header, src))
    return included(unit, other) and included(other, unit)


def check_pairs(src, known=KNOWN_PAIRS):
    """Files (a header with its source) that include each other, anywhere under src/."""
    first_line = {}
    uses = {}
    for path in sources(src):
        unit = path.relative_to(src).with_suffix("").as_posix()
        for lineno, parts in includes(path, src):
            other = pathlib.PurePosixPath(*parts).with_suffix("").as_posix()
            if other != unit:
                uses.setdefault(unit, set()).add(other)
                first_line.setdefault((unit, other), f"{path.relative_to(src.parent)}:{lineno}")
    faults = []
    found = set()
    for unit in sorted(uses):
        for other in sorted(uses[unit]):
            if unit < other and unit in uses.get(other, ()):
                found.add((unit, other))
                # Headers that include each other fail whatever the list says.
                if headers_include_each_other(src, unit, other):
                    faults.append(f"src/{unit}.h and src/{other}.h include each other")
                elif (unit, other) not in known:
                    faults.append(f"{first_line[(unit, other)]}: {unit} and {other} include each other "
                                  f"(also {first_line[(other, unit)]})")
    for unit, other in sorted(known - found):
        faults.append(f"scripts/check_layers.py: {unit} and {other} no longer include each other; take them off KNOWN_PAIRS")
    return faults


def check(src):
    game_folders = {p.name for p in src.iterdir() if p.is_dir() and p.name != "platform"}

    def platform_include(folder, parts):
        return f"{folder} includes the game folder {parts[0]}" if parts[0] in game_folders else None

    return check_folders(src, src / "platform", RANK, "layer order", platform_include)


def main(argv):
    src = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    if not (src / "platform").is_dir():
        print(f"{src / 'platform'}: not a folder", file=sys.stderr)
        return 2
    faults = check(src) + check_game(src) + check_pairs(src)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer order")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
