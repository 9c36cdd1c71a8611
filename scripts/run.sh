#!/usr/bin/env bash
# Builds the game and starts it: a window when a display is available, otherwise a short
# headless run that prints what happened. Extra arguments go to the game (see --help).
# With --web [PORT]: builds the browser version and serves build-web/ on PORT (default 8080) of
# every network address of this machine, printing the addresses to open (a phone on the same
# network can open one).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  port=${2:-8080}
  ./scripts/install-web-deps.sh
  ./scripts/build-web.sh
  echo "Serving build-web/ on port $port; open one of:"
  echo "  http://localhost:$port/"
  for ip in $(hostname -I 2>/dev/null); do
    case "$ip" in *:*) echo "  http://[$ip]:$port/" ;; *) echo "  http://$ip:$port/" ;; esac
  done
  exec python3 -m http.server "$port" --bind :: --directory build-web
fi
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target game
exec ./build/bin/game "$@"
