#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need, only those missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev libglm-dev libcli11-dev libstb-dev
  libbullet-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth python3
  # The balance tool draws its plots with matplotlib.
  python3-matplotlib
  # The sanitizer and fuzz build: clang 16 is the first Debian clang that compiles this code with
  # libstdc++ 12 (std::source_location); libFuzzer comes with its runtime, llvm-symbolizer with llvm.
  clang-16 libclang-rt-16-dev llvm-16
  # The format check (format.check in CTest).
  clang-format-16
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
