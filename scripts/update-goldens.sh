#!/usr/bin/env bash
# Renders every golden picture of tests/window/goldens.txt again, after a change that
# is meant to change how the demo looks. Look at the pictures before committing them.
# Usage: bash scripts/update-goldens.sh [preset]   (default: debug, already built)
source "$(dirname "$0")/offscreen-shots.sh" "$@"
while read -r name scene script at; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  args=(shot content/build.json --scene "$scene" --at "$at" --size 320x180
        --data-dir "$work/$name" --fresh-data --out "tests/window/golden/$name.png")
  [[ "$script" != "-" ]] && args+=(--script "content/scripts/$script")
  "$bin" "${args[@]}"
  echo "updated tests/window/golden/$name.png"
done < tests/window/goldens.txt
