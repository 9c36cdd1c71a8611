#!/usr/bin/env bash
# Builds everything and runs every test. With --sanitize, the same in a separate clang build with
# AddressSanitizer and UndefinedBehaviorSanitizer, plus a short run of each fuzzer (fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

build=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DGAME_WERROR=ON -DGAME_SANITIZE=ON -DGAME_BUILD_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++-16 -DGAME_FUZZ=ON)
  # A build folder made with another compiler cannot be switched over; it is made afresh.
  if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++-16$' "$build/CMakeCache.txt"; then
    rm -rf "$build"
  fi
  if [ -x /usr/lib/llvm-16/bin/llvm-symbolizer ]; then
    export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-16/bin/llvm-symbolizer
  fi
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -G Ninja "${flags[@]}"
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs"
