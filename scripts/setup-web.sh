#!/usr/bin/env bash
# Installs what the browser build and its tests need, if missing: Debian's emscripten
# and chromium, the host tools the wasm libraries are made with, and playwright-core
# (the browser driver only, no browser download) through the machine's own npm.
# Debian's npm package is never installed: it conflicts with the npm that ships with
# the machine's Node.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten chromium python3-fonttools tcl dpkg-dev cmake ninja-build
          libglm-dev nlohmann-json3-dev libcli11-dev libfmt-dev libstb-dev fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup-web: installing ${missing[*]}" >&2
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# The browser tests' driver, pinned in tests/web/package.json; node_modules is not kept
# in git and npm's own cache makes a reinstall cheap.
if [ -f tests/web/package.json ] && [ ! -d tests/web/node_modules/playwright-core ]; then
  echo "setup-web: installing the browser driver (npm)" >&2
  npm ci --prefix tests/web --no-audit --no-fund --silent >/dev/null
fi
