#!/usr/bin/env bash
# The PDF writer on 500 pages of plain text (about 1.5 million characters):
# time and peak memory of each case (Helvetica, embedded Unicode font), each
# in its own process so that the peak is the writer's. When LibreOffice is
# installed, the same text converted by `libreoffice --headless --convert-to
# pdf`, whole process, for comparison (its start-up included, as a user would
# meet it). Usage: pdf_bench.sh OUTPUT_BENCH
set -eu
bench="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for unicode in 0 1; do
  "$bench" --benchmark_filter="BM_WritePdf/unicode:$unicode\$" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "_(mean|min|median) " || true
  # A single call in a fresh process: the peak before and after the call.
  "$bench" --benchmark_filter="BM_WritePdf/unicode:$unicode\$" --benchmark_min_time=0.001 2>/dev/null |
    grep -oE "peakRssMb=[0-9.]+|peakRssMbBefore=[0-9.]+" | tr '\n' ' '
  echo
done

office=$(command -v libreoffice || command -v soffice || true)
if [ -z "$office" ]; then
  echo "LibreOffice is not installed: no comparison."
  exit 0
fi
"$bench" --write-pdf-sample "$work/sample.txt"
start=$(date +%s.%N)
"$office" --headless --convert-to pdf --outdir "$work" "$work/sample.txt" >/dev/null 2>&1
end=$(date +%s.%N)
echo "LibreOffice: $(echo "$end - $start" | bc) s, $(stat -c %s "$work/sample.pdf") bytes"
