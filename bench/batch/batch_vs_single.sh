#!/usr/bin/env bash
# Whole-process comparison: one batch of FILEs (`tarvela-cli protect FILE… --zip`)
# against the same files protected one at a time. Prints the batch's wall time,
# the sum of the single-file times and their ratio.
# Usage: batch_vs_single.sh BIN_DIR FILE…
set -euo pipefail
bin="$1"; shift
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export OMP_THREAD_LIMIT=1

now() { date +%s.%N; }

start=$(now)
"$bin/tarvela-cli" protect "$@" --zip "$out/batch.zip" 2>/dev/null || true
batch=$(echo "$(now) - $start" | bc)

sum=0
for f in "$@"; do
  start=$(now)
  "$bin/tarvela-cli" protect "$f" -o "$out/single.md" >/dev/null 2>&1 || true
  sum=$(echo "$sum + $(now) - $start" | bc)
done
printf 'files %d  batch %.2f s  sum of singles %.2f s  ratio %.2f\n' "$#" "$batch" "$sum" "$(echo "$batch / $sum" | bc -l)"
