#!/usr/bin/env python3
"""Fails when a folder of src/platform/ includes a folder above it, or when the platform includes
the game (any folder under src/ other than platform/).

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
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def main(argv):
    src = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    platform = src / "platform"
    if not platform.is_dir():
        print(f"{platform}: not a folder", file=sys.stderr)
        return 2
    game_folders = {p.name for p in src.iterdir() if p.is_dir() and p.name != "platform"}
    faults = []
    for path in sorted(platform.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp", ".inl") or not path.is_file():
            continue
        rel = path.relative_to(platform)
        if len(rel.parts) < 2:
            continue
        folder = rel.parts[0]
        if folder not in RANK:
            faults.append(f"{path}: folder '{folder}' has no place in the layer order")
            continue
        for lineno, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            parts = m.group(1).split("/")
            if parts[0] == "platform" and len(parts) > 2:
                target = parts[1]
                if target not in RANK:
                    faults.append(f"{path}:{lineno}: {folder} includes unknown folder '{target}'")
                elif RANK[target] > RANK[folder]:
                    faults.append(f"{path}:{lineno}: {folder} includes {target}, which lies above it")
            elif parts[0] in game_folders and len(parts) > 1:
                faults.append(f"{path}:{lineno}: platform/{folder} includes the game folder '{parts[0]}'")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
