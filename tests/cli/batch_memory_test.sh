#!/usr/bin/env bash
# A batch of 200 documents in one tarvela-cli run keeps memory flat: its peak
# stays within 10 % of the peak of the same batch's first 20 documents
# (a batch prepares at most 20 files; the others are reported as over the
# limit and must cost nothing). No temporary file stays next to the archive.
# Usage: batch_memory_test.sh TARVELA_CLI
set -u
cli="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=()
for n in $(seq 200); do
  f="$work/lettera-$n.txt"
  for p in $(seq 30); do
    printf 'il sig. Mario Rossi%s, nato a Roma il 12/03/1980, tel. 06 555%s%s, e-mail mario%s.%s@example.it.\n\n' \
      "$n" "$n" "$p" "$n" "$p"
  done > "$f"
  files+=("$f")
done
peak() {  # KiB of the run's peak resident memory
  /usr/bin/time -f '%M' -o "$work/peak" "$cli" protect --zip "$work/out.zip" "$@" >/dev/null 2>&1
  cat "$work/peak"
}
first=$(peak "${files[@]:0:20}")
all=$(peak "${files[@]}")
echo "peak after 20 documents: $first KiB; after 200: $all KiB"
failed=0
if [ "$all" -gt $((first + first / 10)) ]; then
  echo "FAILED: memory grew by more than 10 %"
  failed=1
fi
if ! unzip -tq "$work/out.zip" >/dev/null; then
  echo "FAILED: the archive does not read back"
  failed=1
fi
if ls "$work" | grep -q 'tmp-'; then
  echo "FAILED: temporary files left: $(ls "$work" | grep 'tmp-' | head -n 3)"
  failed=1
fi
[ "$failed" -eq 0 ]
