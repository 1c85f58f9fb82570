#!/usr/bin/env bash
# Soak: a million frames of a level whose effects never stop (the kit demo: a trigger
# volume reports a body inside it and an image fades its colour in every frame), played
# by the real command with and without --trace, its resident memory sampled as it runs.
#   bash bench/soak.sh [FPMISSION] [FRAMES]
# Prints the memory at intervals and, per run, the growth after its first 1% of frames
# (10,000 of a million), which must stay under 1 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/release/apps/fpmission}"
frames="${2:-1000000}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

soak() {
  local label="$1"; shift
  "$bin" run content/build.json --scene kit_demo --frames "$frames" --quiet \
    --data-dir "$data" --fresh-data "$@" >/dev/null &
  local pid=$! start now kb samples=()
  start=$(date +%s.%N)
  while kill -0 "$pid" 2>/dev/null; do
    kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    now=$(date +%s.%N)
    [ -n "$kb" ] && samples+=("$(echo "$now - $start" | bc) $kb")
    sleep 0.2
  done
  wait "$pid"
  local total
  total=$(echo "$(date +%s.%N) - $start" | bc)
  printf '%s\n' "${samples[@]}" | awk -v label="$label" -v total="$total" -v frames="$frames" '
    { t[NR] = $1; kb[NR] = $2 }
    END {
      printf "%s: %d frames in %.1f s\n", label, frames, total
      step = int(NR / 10); if (step < 1) step = 1
      for (i = 1; i <= NR; i += step)
        printf "  ~%8d frames  %6.1f MB\n", frames * t[i] / total, kb[i] / 1024
      # The first sample past 1% of the run stands for memory after its first frames.
      base = 0; for (i = 1; i <= NR; i++) if (t[i] >= total / 100) { base = kb[i]; break }
      if (base == 0) base = kb[1]
      peak = 0; for (i = 1; i <= NR; i++) if (kb[i] > peak) peak = kb[i]
      printf "  growth after the first 1%%: %.2f MB (%.1f MB -> peak %.1f MB)\n",
             (peak - base) / 1024, base / 1024, peak / 1024
    }'
}

soak "without --trace"
soak "with --trace" --trace
soak "with --account" --account
