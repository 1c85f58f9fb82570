#!/usr/bin/env bash
# Renders every golden picture of tests/window/goldens.txt again, after a change that
# is meant to change how the demo looks. Look at the pictures before committing them.
# Usage: bash scripts/update-goldens.sh [preset]   (default: debug, already built)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
bin="build/$preset/apps/fpmission"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp}"
while read -r name scene script at; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  args=(shot content/build.json --scene "$scene" --at "$at" --size 320x180
        --data-dir "$data/$name" --fresh-data --out "tests/window/golden/$name.png")
  [[ "$script" != "-" ]] && args+=(--script "content/scripts/$script")
  "$bin" "${args[@]}"
  echo "updated tests/window/golden/$name.png"
done < tests/window/goldens.txt
