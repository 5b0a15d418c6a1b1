#!/usr/bin/env bash
# The round trip of the Protect road on whole documents: what `protect` writes
# restores, with its Map file, to exactly what `reduce` writes; an assistant's
# edits (Placeholders lower-cased, Markdown-escaped, moved, removed, invented)
# restore every surviving value and report the rest; the Receipt's
# fingerprints are those of the files. Documents that cannot be read must
# fail alike in both commands.
# Usage: protect_roundtrip_test.sh TARVELA_CLI DOCUMENT_DIR...
set -u
cli="$1"
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
printf 'correct horse battery\n' > "$work/pass"

fail() {
  failed=$((failed + 1))
  echo "FAILED: $1"
}

json_field() {  # FILE KEY: the first string value of "KEY" in a JSON file
  sed -n "s/.*\"$2\": \"\\([^\"]*\\)\".*/\\1/p" "$1" | head -n 1
}

roundtrip() {
  local doc="$1" name
  name=$(basename "$doc")
  rm -f "$work"/out.* "$work"/receipt.*
  "$cli" reduce -o "$work/out.reduced" "$doc" >/dev/null 2>"$work/out.reduce-err"
  local reduceStatus=$?
  "$cli" protect -o "$work/out.protected" --map-out "$work/out.map" --passphrase-file "$work/pass" \
    --receipt "$work/receipt" "$doc" >/dev/null 2>"$work/out.protect-err"
  local protectStatus=$?
  if [ "$reduceStatus" -ne "$protectStatus" ]; then
    fail "$name: reduce exits $reduceStatus, protect $protectStatus"
    head -n 3 "$work/out.protect-err"
    return
  fi
  if [ "$protectStatus" -ne 0 ]; then
    if cmp -s "$work/out.reduce-err" "$work/out.protect-err" && [ ! -e "$work/out.protected" ] &&
       [ ! -e "$work/out.map" ]; then
      passed=$((passed + 1))
    else
      fail "$name: refused differently by reduce and protect, or left files behind"
    fi
    return
  fi

  # Unchanged output: exact restoration.
  if "$cli" restore --map "$work/out.map" --passphrase-file "$work/pass" -o "$work/out.restored" \
       "$work/out.protected" 2>"$work/out.restore-err" && cmp -s "$work/out.restored" "$work/out.reduced"; then
    passed=$((passed + 1))
  else
    fail "$name: the unchanged output does not restore to the reduced text"
  fi

  # Receipt fingerprints.
  local original output
  original=$(sha256sum "$doc" | cut -d' ' -f1)
  output=$(sha256sum "$work/out.protected" | cut -d' ' -f1)
  if [ "$(json_field "$work/receipt.receipt.json" sha256Original)" = "$original" ] &&
     [ "$(json_field "$work/receipt.receipt.json" sha256Output)" = "$output" ] &&
     grep -q "\`$output\`" "$work/receipt.receipt.md"; then
    passed=$((passed + 1))
  else
    fail "$name: receipt fingerprints differ from the files'"
  fi

  # An assistant's edits: the first Placeholder Markdown-escaped, the others
  # lower-cased, the first line moved to the end, the last line with a
  # Placeholder removed, one Placeholder invented.
  grep -q '\[[A-Z]*_[0-9]*\]' "$work/out.protected" || return
  local lastLine
  lastLine=$(grep -n '\[[A-Z]*_[0-9]*\]' "$work/out.protected" | tail -n 1 | cut -d: -f1)
  sed -e "${lastLine}d" "$work/out.protected" |
    sed -e '0,/\[\([A-Z]*\)_\([0-9]*\)\]/s//\\[\1\\_\2\\]/' -e 's/\[\([A-Z]*_[0-9]*\)\]/[\L\1]/g' |
    sed -e '1{h;d}' -e '${p;x}' > "$work/out.reply"
  printf '\nSi veda [PERSONA_999999].\n' >> "$work/out.reply"
  "$cli" restore --map "$work/out.map" --passphrase-file "$work/pass" -o "$work/out.reply-restored" \
    "$work/out.reply" 2>"$work/out.reply-err"
  if ! grep -q '\[PERSONA_999999\]' "$work/out.reply-err"; then
    fail "$name: the invented Placeholder of an edited reply is not reported"
  elif grep -q "cannot be tied with certainty" "$work/out.reply-err"; then
    # The document itself holds placeholder-like text (such as the link
    # references "[L1]" of reduction): a reply that is not the protected text
    # cannot be told apart from it, so nothing may be restored by pattern.
    if grep -q "Placeholders restored: 0" "$work/out.reply-err"; then passed=$((passed + 1)); else
      fail "$name: a reply that cannot be tied to the document was restored"; fi
  elif [ "$(grep -o '\\\?\[[A-Za-z\\_]*_[0-9]*\\\?\]' "$work/out.reply-restored" | grep -vc 'PERSONA_999999')" -eq 0 ]; then
    passed=$((passed + 1))
  else
    fail "$name: an edited reply left known Placeholders or did not report the invented one"
    head -n 5 "$work/out.reply-err"
  fi
}

for dir in "$@"; do
  [ -d "$dir" ] || continue
  for doc in "$dir"/*; do
    [ -f "$doc" ] || continue
    case "$doc" in *.md|*.txt|*.pdf|*.docx|*.markdown|*.bin|*.rtf) roundtrip "$doc" ;; esac
  done
done

# The values of a document whose data is known come back in an edited reply.
sample="$(dirname "$0")/data/protect-sample.md"
"$cli" protect -o "$work/sample.protected" --map-out "$work/sample.map" --passphrase-file "$work/pass" "$sample" \
  2>/dev/null
sed -e 's/\[\([A-Z]*_[0-9]*\)\]/{\L\1}/g' "$work/sample.protected" > "$work/sample.reply"
"$cli" restore --map "$work/sample.map" --passphrase-file "$work/pass" -o "$work/sample.restored" \
  "$work/sample.reply" 2>/dev/null
for value in BLLMRC78C12A794Q "IT60 X054 2811 1010 0000 0123 456" marco.bellini@example.it \
             m.bellini@pec.example.it IT01234567897 "AB 123 CD"; do
  if grep -qF "$value" "$work/sample.restored" && ! grep -qF "$value" "$work/sample.protected"; then
    passed=$((passed + 1))
  else
    fail "sample: $value not protected, or not restored from a reply"
  fi
done

# A passphrase read from a pipe ("<(command)") works as a file does.
if "$cli" protect -o "$work/piped.protected" --map-out "$work/piped.map" \
     --passphrase-file <(cat "$work/pass") "$sample" 2>"$work/piped.err" &&
   cmp -s "$work/piped.protected" "$work/sample.protected" &&
   "$cli" map check "$work/piped.map" --passphrase-file "$work/pass" >/dev/null 2>&1; then
  passed=$((passed + 1))
else
  fail "piped passphrase: $(head -n 2 "$work/piped.err")"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
