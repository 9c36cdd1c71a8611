#!/usr/bin/env bash
# Runs the browser build's game (build-web/game.js) in node with the native game's options, e.g.
#   scripts/web-node.sh --headless --autoplay --seed 7 --seconds 120 --data-dir d --trace-events t.jsonl --report r.json
# Paths are the host's own: node mounts the host's folders at their paths (web/pre.js).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
js=${GAME_WEB_JS:-$here/build-web/game.js}
if [ ! -f "$js" ]; then
  echo "web-node: $js not found; run scripts/build-web.sh first" >&2
  exit 1
fi
# The loader reads game.data from the working folder: node starts beside it, and the game then
# works in the caller's folder. Without --no-experimental-fetch the loader would fetch() a file path.
export GAME_WEB_CWD=$PWD
cd "$(dirname "$js")"
exec node --no-experimental-fetch "$(basename "$js")" "$@"
