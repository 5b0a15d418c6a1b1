#!/usr/bin/env bash
# Ctrl-C stops the work it interrupts, whatever step is running, and nothing
# is written: a single document (stopped during detection, not only during
# OCR) and a whole batch (not only the file being read, after which the rest
# would be processed and the archive written).
# Usage: interrupt_test.sh TARVELA_CLI
set -u
cli="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

# About 14 MB of text for one document, and sixteen files of 1.3 MB (under
# the batch's page limit, a batch that succeeds when left alone): several
# seconds of work each, far more than the second after which Ctrl-C comes.
yes 'Il sig. Mario Rossi, nato a Roma il 12/03/1980, tel. 06 5551234, e-mail mario.rossi@example.it.' |
  head -n 150000 > "$work/long.txt"
batch=()
for n in $(seq 16); do
  yes "La presente lettera riguarda il contratto di locazione dell'immobile e le sue clausole, punto $n." |
    head -n 13500 > "$work/part-$n.txt"
  batch+=("$work/part-$n.txt")
done

# interrupted NAME OUTPUT COMMAND...: Ctrl-C after one second ends the command
# with status 130 and the interruption message, and OUTPUT does not exist
# (--foreground: one signal, as one Ctrl-C gives; a second one ends the
# process at once, as it should).
interrupted() {
  local name="$1" output="$2"
  shift 2
  local out rc
  out=$(timeout --foreground --preserve-status -s INT 1 "$@" 2>&1 </dev/null)
  rc=$?
  if [ "$rc" -eq 130 ] && [[ "$out" == *"Interrupted: no file written."* ]] && [ ! -e "$output" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name (status $rc; output file $([ -e "$output" ] && echo written || echo absent))"
    printf '%s\n' "$out" | head -n 5
  fi
}

interrupted "one document" "$work/long.md" "$cli" protect --no-reduce -o "$work/long.md" "$work/long.txt"
interrupted "a batch" "$work/batch.zip" "$cli" protect --no-reduce --zip "$work/batch.zip" "${batch[@]}"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
