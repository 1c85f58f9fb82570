#!/usr/bin/env bash
# Builds the fuzzing harnesses (clang 14, libFuzzer, address + undefined-behaviour +
# float-cast-overflow sanitizers), seeds each from content/ and runs it for a while.
#   bash scripts/fuzz.sh [SECONDS_EACH]     (default 40)
# Corpora and crash files stay in build/fuzz/ (never committed); a crash fails the run
# and leaves its input there as crash-*, which `build/fuzz/tests/fuzz/fuzz_NAME FILE`
# plays again.
set -euo pipefail
seconds="${1:-40}"
cd "$(dirname "$0")/.."
bash scripts/setup.sh fuzz
out=build/fuzz/corpus
mkdir -p "$out/scene" "$out/script" "$out/settings"

# Scenes alone, and each with a small manifest that lists a template.
for f in content/scenes/*.json; do
  cp "$f" "$out/scene/$(basename "$f")"
  { echo '{"scenes": ["scene.json"], "templates": ["template.json"]}'; echo '---'; cat "$f"
    echo '---'; echo '{"id": "crate", "components": [{"type": "TextLabel", "text": "box"}]}'
  } >"$out/scene/with-template-$(basename "$f")"
done
cp content/scripts/*.json "$out/script/"
# Stores as the game leaves them: one fresh, one after the whole campaign.
if [ ! -e "$out/settings/campaign.db" ]; then
  data=$(mktemp -d)
  build/fuzz/apps/fpmission run content/build.json --quiet --data-dir "$data" \
    --script content/scripts/campaign.json >/dev/null 2>&1 || true
  cp "$data/settings.db" "$out/settings/campaign.db" 2>/dev/null || true
  rm -rf "$data"
fi

# The machine is shared: a small quarantine keeps each harness within its memory limit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32}"
status=0
for harness in scene script settings; do
  echo "fuzz: $harness for ${seconds}s"
  # Large inputs, so deep nesting and long files are reached; one process, no forks.
  if ! (cd build/fuzz && ./tests/fuzz/fuzz_$harness -max_total_time="$seconds" -max_len=1048576 \
        -dict=../../tests/fuzz/json.dict -print_final_stats=1 -timeout=10 -rss_limit_mb=1536 \
        "corpus/$harness" 2>"$harness.log"); then
    tail -40 "build/fuzz/$harness.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|cov:" "build/fuzz/$harness.log" | tail -2
  fi
done
exit $status
