#!/usr/bin/env bash
# A script played through the window's events gives the trace `fpmission run` gives.
# Usage: same_trace.sh FPMISSION BUILD SCRIPT WORKDIR
set -euo pipefail
bin="$1" build="$2" script="$3" work="$4"
mkdir -p "$work"
"$bin" run "$build" --script "$script" --trace --quiet --fresh-data --data-dir "$work/run" \
  > "$work/run.trace"
"$bin" play "$build" --script "$script" --trace --offscreen --size 320x180 --fresh-data \
  --data-dir "$work/window" > "$work/window.trace"
if ! diff -u "$work/run.trace" "$work/window.trace" > "$work/trace.diff"; then
  echo "the window's trace differs from the runner's ($work/trace.diff):"
  head -40 "$work/trace.diff"
  exit 1
fi
echo "same trace: $(wc -l < "$work/run.trace") lines"
