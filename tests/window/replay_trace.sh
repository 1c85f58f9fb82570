#!/usr/bin/env bash
# A play-through recorded in the window replays headless to the window's trace.
# The window plays SCRIPT through its events and records what the player's input
# was; `fpmission run` of the recording must show the same. The script's own
# expectations are not input, so their lines are left out of both traces.
# Usage: replay_trace.sh FPMISSION BUILD SCRIPT WORKDIR
set -euo pipefail
bin="$1" build="$2" script="$3" work="$4"
mkdir -p "$work"
"$bin" play "$build" --script "$script" --trace --offscreen --size 320x180 --fresh-data \
  --data-dir "$work/window" --record "$work/recorded.json" > "$work/window.trace"
"$bin" run "$build" --script "$work/recorded.json" --trace --quiet --fresh-data \
  --data-dir "$work/replay" > "$work/replay.trace"
shown() { grep -v -E '^\[ *[0-9]+ +[0-9.]+s\] [^ ]* +(expect|expect-failed) ' "$1" || true; }
if ! diff -u <(shown "$work/window.trace") <(shown "$work/replay.trace") > "$work/trace.diff"; then
  echo "the recording does not replay to the window's trace ($work/trace.diff):"
  head -40 "$work/trace.diff"
  exit 1
fi
echo "same trace from the recording: $(shown "$work/replay.trace" | wc -l) lines"
