#!/usr/bin/env bash
# Sets up a fresh machine if needed, builds, and plays the whole demo headless: the
# campaign from the title through every level of the three tracks, told as a
# readable account (scenes entered, what they show, objectives, progress stored).
# Extra arguments go to `fpmission run`, e.g. --trace for every effect instead.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "play-demo: installing what is missing and building (release); this takes a while the first time" >&2
if ! log="$(bash scripts/setup.sh release 2>&1)"; then
  printf '%s\n' "$log" >&2
  exit 1
fi
data="${FPMISSION_DEMO_DATA:-build/demo-data}"
exec build/release/apps/fpmission run content/build.json --script content/scripts/campaign.json \
  --data-dir "$data" --fresh-data --account "$@"
