#!/usr/bin/env bash
# The browser build: build-web/index.html, game.js, game.wasm and game.data (the packed assets).
# SDL2, SDL2_mixer and Bullet are built once from Debian's sources (scripts/install-web-deps.sh
# fetches them) into build-web-work/deps and reused; the game's own build is in build-web-work/cmake.
# Options: -j N (parallel jobs; default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$root/build-web-work
jobs=$(nproc 2>/dev/null || echo 2)
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    *) echo "build-web: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ ! -f "$work/em-cache/.copied" ] || [ ! -f "$work/src/libsdl2.done" ]; then
  echo "build-web: run scripts/install-web-deps.sh first" >&2
  exit 1
fi

# Emscripten's own cache stays untouched: libraries it builds on demand go to the copy.
export EM_CACHE=$work/em-cache EM_FROZEN_CACHE=
# The JS optimiser needs Debian's acorn, which node does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
deps=$work/deps
mkdir -p "$deps"
flags="-O2 -fwasm-exceptions -mtail-call"

dep() { # name, source folder, cmake options...
  local name=$1 src=$2
  shift 2
  [ -f "$deps/$name.done" ] && return 0
  echo "build-web: building $name"
  rm -rf "$work/dep-build/$name"
  emcmake cmake -S "$src" -B "$work/dep-build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$deps" \
    -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/dep-build-$name.log" 2>&1 ||
    { tail -n 30 "$work/dep-build-$name.log"; exit 1; }
  cmake --build "$work/dep-build/$name" -j "$jobs" >>"$work/dep-build-$name.log" 2>&1 &&
    cmake --install "$work/dep-build/$name" >>"$work/dep-build-$name.log" 2>&1 ||
    { tail -n 30 "$work/dep-build-$name.log"; exit 1; }
  touch "$deps/$name.done"
}

# Bullet builds beside SDL2 and then SDL2_mixer (which needs SDL2): their configure steps run one
# compiler check after the other, so side by side they take half the time.
dep bullet "$work/src/bullet" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
  -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF &
bullet=$!
dep sdl2 "$work/src/libsdl2" -DSDL_THREADS=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
dep sdl2-mixer "$work/src/libsdl2-mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$deps/lib/cmake/SDL2"
wait $bullet || exit 1

# The header-only libraries come from the machine's packages, copied so that no host header
# folder (and with it the host's libc) is ever on the browser build's include path.
if [ ! -f "$deps/headers.done" ]; then
  mkdir -p "$deps/include"
  for h in nlohmann glm CLI stb; do
    rm -rf "${deps:?}/include/$h"
    cp -a "/usr/include/$h" "$deps/include/$h"
  done
  touch "$deps/headers.done"
fi

emcmake cmake -S . -B "$work/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF -DGAME_WERROR=ON -DGAME_WEB_DEPS="$deps" \
  -DGAME_WEB_IMGUI="$work/src/imgui" -DGAME_WEB_OUT="$root/build-web" >/dev/null
cmake --build "$work/cmake" -j "$jobs" --target game
cp web/index.html build-web/index.html
ls -l build-web
