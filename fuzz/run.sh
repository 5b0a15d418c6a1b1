#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 30) on a copy of its seed
# corpus, with a time limit per input and a memory limit, and fails on the
# first finding; the input of a finding is kept in BUILD_DIR/findings/.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS] [TARGET…]
set -u
build="$(cd "$1" && pwd)"
seconds="${2:-30}"
shift 2 2>/dev/null || shift $#
here="$(cd "$(dirname "$0")" && pwd)"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$here"/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
passed=0
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  [ -d "$here/corpus/$target" ] && cp -r "$here/corpus/$target/." "$work/$target/"
  dict=()
  [ -f "$here/dict/$target.dict" ] && dict=("-dict=$here/dict/$target.dict")
  if (cd "$work" && "$build/bin/$target" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "$work/$target" >"$work/$target.log" 2>&1); then
    passed=$((passed + 1))
    echo "$target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$') runs, no finding"
  else
    failed=$((failed + 1))
    echo "FAILED: $target"
    grep -E "ERROR|property broken|SUMMARY|Test unit written" "$work/$target.log" | head -n 8
    tail -n 3 "$work/$target.log"
    mkdir -p "$build/findings"
    for found in "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*; do
      [ -e "$found" ] && cp "$found" "$build/findings/$target-$(basename "$found")"
    done
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
