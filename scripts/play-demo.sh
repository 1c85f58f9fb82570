#!/usr/bin/env bash
# Sets up a fresh machine if needed, builds, and plays the demo.
#
# With a display (DISPLAY or WAYLAND_DISPLAY set) and the window front end built, the
# game opens in a window with sound, at the title menu; progress is stored as for any
# player (`fpmission play`, see docs/window.md). Otherwise (also when the window finds
# no display behind DISPLAY), or with FPMISSION_HEADLESS=1, it plays the whole
# campaign headless instead, from the title through every level of the three tracks,
# told as a readable account (scenes entered, what they show, objectives, progress
# stored), and says why.
# Extra arguments go to `fpmission play` or `fpmission run` (e.g. --trace headless).
set -euo pipefail
cd "$(dirname "$0")/.."
echo "play-demo: installing what is missing and building (release); this takes a while the first time" >&2
if ! log="$(bash scripts/setup.sh release 2>&1)"; then
  printf '%s\n' "$log" >&2
  exit 1
fi
bin=build/release/apps
why=""
if [ -n "${FPMISSION_HEADLESS:-}" ]; then
  why="FPMISSION_HEADLESS is set"
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  why="there is no display (DISPLAY and WAYLAND_DISPLAY are unset)"
elif [ ! -x "$bin/fpmission-window" ]; then
  why="the window front end was not built (its libraries are missing)"
fi
if [ -z "$why" ]; then
  echo "play-demo: opening the game in a window (Escape pauses, F11 fullscreen)" >&2
  # A DISPLAY that leads to no display (a closed X server, a session without one) is
  # told by the window; the demo then plays headless as without a display.
  said="$(mktemp)"
  trap 'rm -f "$said"' EXIT
  set +e
  # The window's messages pass on to the terminal as they come, and are kept.
  { "$bin/fpmission" play content/build.json "$@" 2>&1 1>&3 3>&- | tee "$said" >&2; status=${PIPESTATUS[0]}; } 3>&1
  set -e
  if [ "$status" -ne 2 ] || ! grep -q "no display was found" "$said"; then exit "$status"; fi
  why="the window found no display"
fi
echo "play-demo: $why, so the campaign plays headless, told as an account" >&2
data="${FPMISSION_DEMO_DATA:-build/demo-data}"
exec "$bin/fpmission" run content/build.json --script content/scripts/campaign.json \
  --data-dir "$data" --fresh-data --account "$@"
