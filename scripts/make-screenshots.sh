#!/usr/bin/env bash
# Renders the README's screenshots (docs/screenshots/*.png) offscreen with
# `fpmission shot`: the title menu, a level a few seconds in, and a
# level-complete screen. Small (640x360) so they stay light in the repository.
# Usage: bash scripts/make-screenshots.sh [preset]   (default: debug, already built)
source "$(dirname "$0")/offscreen-shots.sh" "$@"
out=docs/screenshots
mkdir -p "$out"
# The title as a returning player sees it: the consent dialog was accepted once.
echo '{"scene": "level0", "steps": [{"frame": 2, "close_dialog": true}]}' > "$work/title.json"
shot() {
  local name=$1
  shift
  "$bin" shot content/build.json --size 640x360 --data-dir "$work/$name" --fresh-data \
    --out "$out/$name.png" "$@"
  echo "wrote $out/$name.png"
}
shot title --script "$work/title.json" --at 1.0
shot level --scene story_night --at 3.0
shot level_complete --scene prog_complete1 --script content/scripts/progression_level_complete.json \
  --at 1.0
