#!/usr/bin/env bash
# Builds the game for the browser with Debian's emscripten, into build/web:
#   apps/fpmission.js   the command-line runner, for node (plays scripts like the native one)
# The wasm libraries come from scripts/web-libs.sh (built once, cached outside the tree).
#   bash scripts/build-web.sh            install what is missing, then build
#   FP_WEB_JOBS=N                        parallel compile jobs (default: the core count)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-web.sh
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs} # emscripten's JS tools need Debian's acorn
prefix=$(bash scripts/web-libs.sh | tail -1)
jobs=${FP_WEB_JOBS:-$(nproc)}

out=build/web
mkdir -p build
if [ ! -f "$out/build.ninja" ] || [ "$(sed -n 's/^FP_WEB_PREFIX:PATH=//p' "$out/CMakeCache.txt")" != "$prefix" ]; then
  emcmake cmake -G Ninja -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DFP_WEB_PREFIX="$prefix" \
    -DFP_BUILD_TESTS=OFF -DFP_BUILD_BENCH=OFF >"$out.configure.log" 2>&1 ||
    { tail -30 "$out.configure.log"; exit 1; }
fi
cmake --build "$out" -j "$jobs" --target fpmission fpmission-page
echo "build-web: runner: node --no-experimental-fetch $out/apps/fpmission.js run content/build.json ..." >&2
