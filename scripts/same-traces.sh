#!/bin/bash
# Plays every content script through two builds of fpmission and says where their
# output differs: the trace as text and as JSON, the trace of every write, and the
# account, each with what the run printed on stderr and its exit status. A change
# meant to keep behaviour (a refactoring, a speed-up) must leave all of them alike.
#
#   bash scripts/same-traces.sh BEFORE_FPMISSION [AFTER_FPMISSION]
#
# AFTER defaults to build/debug/apps/fpmission. Build BEFORE from the commit to
# compare with (e.g. `git worktree add` it elsewhere and build fpmission there).
set -u
cd "$(dirname "$0")/.."
before=${1:?usage: same-traces.sh BEFORE_FPMISSION [AFTER_FPMISSION]}
after=${2:-build/debug/apps/fpmission}
out=$(mktemp -d "${TMPDIR:-/tmp}/same-traces.XXXXXX")
differ=0
scripts=(content/scripts/*.json)
for script in "${scripts[@]}"; do
  stem=$(basename "$script" .json)
  for mode in text json all account; do
    case $mode in
      text) args=(--trace) ;;
      json) args=(--trace --trace-format json) ;;
      all) args=(--trace-all) ;;
      account) args=(--account) ;;
    esac
    for side in before after; do
      "${!side}" run content/build.json --script "$script" --fresh-data \
        --data-dir "$out/data/$side/$stem-$mode" "${args[@]}" >"$out/$stem.$mode.$side" 2>&1
      echo "exit status $?" >>"$out/$stem.$mode.$side"
    done
    if ! cmp -s "$out/$stem.$mode.before" "$out/$stem.$mode.after"; then
      echo "differs: $stem ($mode): diff $out/$stem.$mode.before $out/$stem.$mode.after"
      differ=1
    fi
  done
done
if [[ $differ == 0 ]]; then
  echo "same output for all ${#scripts[@]} scripts in 4 modes"
  rm -rf "$out"
fi
exit $differ
