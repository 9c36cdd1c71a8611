#!/usr/bin/env python3
"""Fails when a folder of src/platform/ includes a folder above it, or when the platform includes
the game (any folder under src/ other than platform/). Prints one line per such include, naming
the file, the line and the two folders.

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


def check(src):
    platform = src / "platform"
    game_folders = {p.name for p in src.iterdir() if p.is_dir() and p.name != "platform"}
    faults = []
    for path in sorted(platform.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        rel = path.relative_to(platform)
        if len(rel.parts) < 2:
            continue
        shown = path.relative_to(src.parent)
        folder = rel.parts[0]
        if folder not in RANK:
            faults.append(f"{shown}: folder {folder} has no place in the layer order")
            continue
        for lineno, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            parts = included_parts(m.group(1), path, src)
            if not parts or len(parts) < 2:
                continue
            if parts[0] == "platform" and len(parts) > 2:
                target = parts[1]
                if target not in RANK:
                    faults.append(f"{shown}:{lineno}: {folder} includes {target}, a folder with no place in the layer order")
                elif RANK[target] > RANK[folder]:
                    faults.append(f"{shown}:{lineno}: {folder} includes {target}, which lies above it")
            elif parts[0] in game_folders:
                faults.append(f"{shown}:{lineno}: {folder} includes the game folder {parts[0]}")
    return faults


def main(argv):
    src = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    if not (src / "platform").is_dir():
        print(f"{src / 'platform'}: not a folder", file=sys.stderr)
        return 2
    faults = check(src)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer order")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
