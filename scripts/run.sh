#!/usr/bin/env bash
# Builds the game and starts it: a window when a display is available, otherwise a short
# headless run that prints what happened. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target game
exec ./build/bin/game "$@"
