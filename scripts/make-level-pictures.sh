#!/usr/bin/env bash
# Renders docs/levels/*.png, the pictures of docs/levels.md, offscreen with
# `fpmission shot`: for each level of the campaign its start (as the fade-in clears)
# and a key moment of its walkthrough, and the title, both pages of the level select
# and the free-explore map. Small (320x180, reduced to 48 colours when ImageMagick's
# `convert` is there) so that the folder stays a few hundred KB.
# Usage: bash scripts/make-level-pictures.sh [preset]   (default: debug, already built)
source "$(dirname "$0")/offscreen-shots.sh" "$@"
out=docs/levels
mkdir -p "$out"
if command -v convert >/dev/null; then small=1; else
  small=0
  echo "make-level-pictures: no ImageMagick 'convert'; the pictures stay full colour (larger)" >&2
fi
shot() {
  local name=$1
  shift
  "$bin" shot content/build.json --size 320x180 --data-dir "$work/$name" --fresh-data \
    --out "$out/$name.png" "$@"
  if ((small)); then convert "$out/$name.png" -colors 48 PNG8:"$out/$name.png"; fi
  echo "wrote $out/$name.png"
}

# The title as a returning player sees it (the consent dialog accepted once), and the
# level select of a fresh installation, open and locked levels, on both its pages.
echo '{"scene": "level0", "steps": [{"frame": 2, "close_dialog": true}]}' > "$work/title.json"
shot title --script "$work/title.json" --at 1.0
shot level_select --scene MenuLevel --at 1.0
echo '{"scene": "MenuLevel", "frame_time": 0.02, "steps": [{"at": 0.5, "click": "nextPageButton"}]}' \
  > "$work/page2.json"
shot level_select_page2 --script "$work/page2.json" --at 1.0
shot free_explore --scene prog_explore --at 1.5

# Each campaign level: its start, and a moment of its walkthrough (seconds into it).
while read -r scene at; do
  [[ -z "$scene" || "$scene" == \#* ]] && continue
  shot "${scene}_start" --scene "$scene" --at 1.5
  shot "${scene}_moment" --script "content/scripts/campaign_$scene.json" --at "$at"
done <<'LEVELS'
# scene            moment
mission_ammo        4.5
house_escape        8.2
story_night         4.0
mission_rescue      10.0
mission_fuses       11.5
story_outpost       3.0
mission_truck       9.0
mission_supplies    4.0
mission_defend      3.0
mission_kill        8.0
mission_bombs       2.0
mission_objectives  3.0
LEVELS
du -sh "$out"
