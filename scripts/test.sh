#!/usr/bin/env bash
# Sets up a fresh machine if needed, builds, and runs the whole test suite:
# unit tests, every scenario script of the demo build, and the browser build's tests
# (which build/web must hold: the browser build comes first).
set -euo pipefail
preset="${1:-debug}"
cd "$(dirname "$0")/.."
bash scripts/setup.sh "$preset"
if [ "$preset" = debug ]; then
  bash scripts/build-web.sh
fi
ctest --preset "$preset" -j "$(nproc)"
