#!/usr/bin/env bash
# Sets up a fresh machine if needed, builds, and plays the demo build headless,
# printing what happens.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh release
data="${FPMISSION_DEMO_DATA:-build/demo-data}"
exec build/release/apps/fpmission run content/build.json --data-dir "$data" --fresh-data --trace "$@"
