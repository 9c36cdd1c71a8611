#!/usr/bin/env bash
# The browser build's tests: installs what they need, builds build-web/ (and the native game in
# build/ when it is missing), then
#  - runs the headless bot in node and natively (seed 7, 120 s): trace and report byte for byte equal;
#  - drives the page in Debian's chromium (web/tests/*.test.mjs, node's test runner).
# Exits non-zero on any failure. With --budgets it measures the budgets instead (web/tests/budgets.mjs).
# Options: -j N for the builds (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
budgets=0
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    --budgets) budgets=1; shift ;;
    *) echo "test-web: unknown option $1" >&2; exit 2 ;;
  esac
done
./scripts/install-web-deps.sh
./scripts/build-web.sh -j "$jobs"
if [ ! -x build/bin/game ]; then
  ./scripts/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_WERROR=ON
  cmake --build build -j "$jobs" --target game
fi

if [ $budgets -eq 1 ]; then
  exec node web/tests/budgets.mjs
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run=(--headless --autoplay --seed 7 --seconds 120)
build/bin/game "${run[@]}" --data-dir "$tmp/native" --trace-events "$tmp/native.jsonl" --report "$tmp/native.json" >"$tmp/native.out"
./scripts/web-node.sh "${run[@]}" --data-dir "$tmp/web" --trace-events "$tmp/web.jsonl" --report "$tmp/web.json" >"$tmp/web.out"
passed=0 failed=0
for f in jsonl json; do
  what=trace
  [ $f = json ] && what=report
  if [ ! -s "$tmp/native.$f" ]; then
    echo "FAIL: the native run wrote no $what"; failed=$((failed + 1))
  elif cmp "$tmp/native.$f" "$tmp/web.$f"; then
    echo "ok: node and native give the same $what ($(wc -c <"$tmp/web.$f") bytes)"; passed=$((passed + 1))
  else
    echo "FAIL: node and native differ in the $what"; diff <(head -c 2000 "$tmp/native.$f") <(head -c 2000 "$tmp/web.$f") | head -n 20 || true
    failed=$((failed + 1))
  fi
done
echo "node: $passed passed, $failed failed"

status=0
node --test --test-concurrency=1 web/tests/*.test.mjs || status=$?
[ $failed -eq 0 ] && [ $status -eq 0 ]
