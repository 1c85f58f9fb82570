#!/usr/bin/env bash
# Sets up a fresh machine if needed, builds, and runs the whole test suite:
# unit tests and every scenario script of the demo build.
set -euo pipefail
preset="${1:-debug}"
cd "$(dirname "$0")/.."
bash scripts/setup.sh "$preset"
ctest --preset "$preset" -j "$(nproc)"
