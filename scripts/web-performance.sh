#!/usr/bin/env bash
# Measures the browser build's goals (download before the first frame, time to the
# first frame, the heaviest level's frame) in headless Chromium; prints the figures
# docs/performance.md quotes. Builds the page first if needed.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/web/page/fpmission-page.wasm ] || bash scripts/build-web.sh
node tests/web/measure.mjs "$PWD/build/web/page" "$PWD" "${1:-3}"
