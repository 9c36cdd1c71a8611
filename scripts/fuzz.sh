#!/usr/bin/env bash
# Runs every fuzzer (fuzz/) for SECONDS each (default 600), all at once, in an optimised build
# with the sanitizers. The corpora grow in build-fuzz/fuzz-corpus/ from run to run; a crash is
# written there as crash-<fuzzer>-<hash> and reproduced with: build-fuzz/bin/fuzz_<name> <file>
# JOBS limits the build and how many fuzzers run at once (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
case "$seconds" in
  ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [seconds]" >&2; exit 2 ;;
esac
./scripts/install-deps.sh
build=build-fuzz
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++-16$' "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-16 \
  -DGAME_SANITIZE=ON -DGAME_FUZZ=ON -DGAME_BUILD_BENCH=OFF -DGAME_FUZZ_SECONDS="$seconds"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --build "$build" -j "$jobs" --target fuzzers
if [ -x /usr/lib/llvm-16/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-16/bin/llvm-symbolizer
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" -L fuzz --output-on-failure -j "$jobs"
