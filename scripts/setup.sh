#!/usr/bin/env bash
# Installs what fpmission needs from Debian's packages (if missing), then configures
# and builds one preset: debug (default), release, asan or clang.
set -euo pipefail
preset="${1:-debug}"
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config libglm-dev nlohmann-json3-dev libsqlite3-dev
          libcli11-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev
          librecast-dev
          # Outside addresses are parsed before the system browser is asked to open them.
          liburiparser-dev
          # The window front end (fpmission play / shot) and its offscreen pictures.
          libsdl2-dev libepoxy-dev libimgui-dev libstb-dev libegl1-mesa-dev libgl1-mesa-dri
          fonts-dejavu-core
          # Sound in the front ends.
          libopenal-dev)
# The clang preset builds with Debian's clang 14 against the same libstdc++, with its
# sanitizers (their runtimes are a package of their own).
if [ "$preset" = clang ] || [ "$preset" = fuzz ]; then packages+=(clang-14 libclang-rt-14-dev); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
