#!/usr/bin/env bash
# Everything the browser build and its tests need, installed once:
#  - Debian packages: the Emscripten toolchain, chromium (the tests' browser) and apt's source tools;
#  - the source packages of SDL2, SDL2_mixer, Bullet and Dear ImGui, fetched through a private apt
#    set-up (the machine's own sources and lists stay untouched) into build-web-work/src;
#  - a writable copy of Emscripten's frozen library cache in build-web-work/em-cache;
#  - playwright-core from npm (web/package-lock.json), driving the installed chromium.
# Building the libraries is scripts/build-web.sh's job; it keeps them in build-web-work/deps.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$root/build-web-work

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

# The header-only libraries and the UI font are the desktop build's own packages, copied into
# the browser build.
packages=(emscripten chromium dpkg-dev nodejs npm python3 ca-certificates cmake ninja-build git
          nlohmann-json3-dev libglm-dev libcli11-dev libstb-dev fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
  # node may come from another repository under the same command name; only a missing one is installed.
  if [ "$p" = nodejs ] || [ "$p" = npm ]; then
    command -v "${p/nodejs/node}" >/dev/null 2>&1 && continue
  fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-web-deps: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Source packages, through deb-src lines for the same archives and suites as the machine's sources.
mkdir -p "$work/src"
sources=(libsdl2 libsdl2-mixer bullet imgui)
need_fetch=0
for s in "${sources[@]}"; do
  [ -f "$work/src/$s.done" ] || need_fetch=1
done
if [ $need_fetch -eq 1 ]; then
  apt_dir=$work/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^deb ' "$f" | grep -v 'packages.cloud.google\|nodesource' | sed 's/^deb /deb-src /' >>"$apt_dir/sources.list" || true
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: Types/URIs/Suites/Components -> one deb-src line per suite.
    awk '
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { types=$0 }
      /^URIs:/ { uri=$2 }
      /^Suites:/ { suites=""; for (i=2;i<=NF;i++) suites=suites" "$i }
      /^Components:/ { comps=""; for (i=2;i<=NF;i++) comps=comps" "$i }
      function flush() {
        if (uri != "" && types ~ /deb/ && uri ~ /debian/) { n=split(suites, s, " "); for (i=1;i<=n;i++) print "deb-src " uri " " s[i] comps }
        uri=""; suites=""; comps=""; types=""
      }
      END { flush() }' "$f" >>"$apt_dir/sources.list"
  done
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
            -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
  apt-get "${apt_opts[@]}" update -q
  for s in "${sources[@]}"; do
    [ -f "$work/src/$s.done" ] && continue
    rm -rf "$work/src/$s" "$work/src/$s.tmp"
    mkdir -p "$work/src/$s.tmp"
    (cd "$work/src/$s.tmp" && apt-get "${apt_opts[@]}" source -q "$s")
    dir=$(find "$work/src/$s.tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    mv "$dir" "$work/src/$s"
    rm -rf "$work/src/$s.tmp"
    touch "$work/src/$s.done"
  done
fi

# Emscripten's cache ships frozen and read-only; the build uses a writable copy of its own.
if [ ! -f "$work/em-cache/.copied" ]; then
  rm -rf "$work/em-cache"
  cp -a /usr/share/emscripten/cache "$work/em-cache"
  chmod -R u+w "$work/em-cache"
  touch "$work/em-cache/.copied"
fi

# The browser driver, pinned by web/package-lock.json; it never downloads a browser.
if [ ! -d web/node_modules/playwright-core ]; then
  (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts)
fi
