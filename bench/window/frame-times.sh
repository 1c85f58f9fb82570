#!/usr/bin/env bash
# Every demo scene's frame beside the window proof's reference frame, drawn alternately
# in one run (BM_Scene/NAME), and what each comes to on the machine of the proof, where
# the reference took 1.4 - 1.8 ms (median) and 2.0 - 2.9 ms (90th percentile) on two
# cores. The frame-time goal (4 ms a frame) was set on that machine; a shared machine's
# own speed changes from minute to minute, and the ratio to the reference much less.
#   bash bench/window/frame-times.sh [fp_window_bench] [extra benchmark flags...]
set -euo pipefail
cd "$(dirname "$0")/../.."
bin="${1:-build/release/bench/fp_window_bench}"
shift || true
SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 0,1 "$bin" --benchmark_filter='^BM_Scene/' \
  --benchmark_format=json "$@" 2>/dev/null | python3 -c '
import json, sys
rows = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type", "iteration") == "iteration"]
head = ("scene", "median", "p90", "ref med", "ref p90", "x ref", "x p90")
print("%-20s %7s %7s %8s %8s %6s %6s  on the proof machine: median; p90" % head)
for b in rows:
    r, r90 = b["vs_reference"], b["vs_reference_p90"]
    print("%-20s %7.2f %7.2f %8.2f %8.2f %6.2f %6.2f  %.1f - %.1f ms; %.1f - %.1f ms" % (
        b["name"].split("/")[1], b["median_ms"], b["p90_ms"], b["reference_median_ms"],
        b["reference_p90_ms"], r, r90, 1.4 * r, 1.8 * r, 2.0 * r90, 2.9 * r90))
'
