#!/usr/bin/env bash
# End-to-end checks of tarvela-cli: each case runs one command and checks its
# exit status and a fragment of its output. Usage: cli_test.sh TARVELA_CLI MASK_DATA_DIR
set -u
cli="$1"
maskData="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

# check NAME EXPECTED_STATUS EXPECTED_FRAGMENT COMMAND...: output is stdout and stderr together.
check() {
  local name="$1" status="$2" fragment="$3"
  shift 3
  local out rc
  out=$("$@" 2>&1 </dev/null)
  rc=$?
  if [ "$rc" -eq "$status" ] && [[ "$out" == *"$fragment"* ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name (status $rc, expected $status; wanted \"$fragment\")"
    printf '%s\n' "$out" | head -n 5
  fi
}

printf 'hello world' > "$work/hello.txt"
printf 'a <|endofprompt|> b' > "$work/special.txt"
printf ' \t\r\n \x01 ' > "$work/blank.txt"
printf 'Prima\fSeconda\f' > "$work/pages.txt"
printf 'Dear Sir,\nthis is a letter.' > "$work/letter.docx"
printf '{\\rtf1 hello}' > "$work/notes.rtf"
printf 'perch\xe8 cos\xec' > "$work/latin1.txt"
truncate -s 157286401 "$work/huge.txt"
for i in $(seq 1 60); do echo "Paragrafo $i: il conduttore versa il canone entro il giorno cinque di ogni mese."; echo; done > "$work/long.txt"

check "count" 0 "2" "$cli" count "$work/hello.txt"
check "count claude" 0 "3" "$cli" count --family claude "$work/hello.txt"
check "count special token" 1 "The text contains a special token that is not allowed: <|endofprompt|>" \
  "$cli" count "$work/special.txt"
check "count jsonl" 0 '{"id":2,"error":"The text contains a special token that is not allowed: <|endoftext|>"}' \
  bash -c "printf '%s\n' '{\"id\":1,\"text\":\"hello world\"}' '{\"id\":2,\"text\":\"<|endoftext|>\"}' | \"$cli\" count --jsonl"
check "count jsonl counts" 0 '{"id":1,"openai":2,"claude":3}' \
  bash -c "printf '%s\n' '{\"id\":1,\"text\":\"hello world\"}' | \"$cli\" count --jsonl"
check "extract form-feed pages" 0 '{"kind":"txt","pages":["Prima","Seconda",""],"unprocessedPages":[]}' \
  "$cli" extract --json "$work/pages.txt"
check "extract windows-1252" 0 "perchè così" "$cli" extract "$work/latin1.txt"
check "unsupported format" 1 "Unsupported format. Accepted formats: PDF, DOCX, TXT, MD." "$cli" extract "$work/notes.rtf"
check "unsupported format, Italian" 1 "Formato non supportato: notes.rtf. Formati ammessi: PDF, DOCX, TXT, MD." \
  "$cli" --lang it extract "$work/notes.rtf"
check "docx that is text" 1 "We can't read this DOCX" "$cli" extract "$work/letter.docx"
check "too large" 1 "The file is too large to open" "$cli" extract "$work/huge.txt"
check "missing file" 1 "File not found or not readable" "$cli" extract "$work/nothing.txt"
check "blank input" 1 "There is no readable text in the file." "$cli" reduce "$work/blank.txt"
check "reduce figures" 0 "savedPct" "$cli" reduce "$work/long.txt"
check "reduce question" 0 "Paragrafo" "$cli" reduce --mode domanda --question "canone" "$work/long.txt"
check "reduce split" 0 "parts: " "$cli" reduce --split 200 -d "$work" "$work/long.txt"
check "split files" 0 "long.tarvela.part-1.md" ls "$work"
check "split limit too low" 1 "Token limit too low." "$cli" reduce --split 10 "$work/long.txt"
check "reduce json" 0 '"removedDuplicateParagraphs"' "$cli" reduce --json -o "$work/out.md" "$work/long.txt"
check "restore with a map file" 0 "Il sig. ROSSI MARIO (C.F. RSSMRA80A01H501U)" \
  "$cli" restore --map "$maskData/webcrypto.tarvela-map.json" --passphrase-file "$maskData/webcrypto_map.passphrase" \
  "$maskData/webcrypto_map.protected.txt"
printf 'wrong passphrase\n' > "$work/wrong.pass"
check "restore wrong passphrase" 1 "Wrong passphrase or altered map file." \
  "$cli" restore --map "$maskData/webcrypto.tarvela-map.json" --passphrase-file "$work/wrong.pass" \
  "$maskData/webcrypto_map.protected.txt"
check "passphrase never on the command line" 2 "" "$cli" restore --passphrase x "$work/hello.txt"
check "restore as a Word document" 0 "PK" bash -c "\"$cli\" restore --format docx -o \"$work/reply.docx\" \"$work/hello.txt\" 2>/dev/null && head -c 2 \"$work/reply.docx\""
check "a Word document only into a file" 2 "needs -o" "$cli" restore --format docx "$work/hello.txt"
check "reduce as a PDF" 0 "%PDF" bash -c "\"$cli\" reduce --format pdf -o \"$work/long.pdf\" \"$work/long.txt\" 2>/dev/null && head -c 4 \"$work/long.pdf\""
check "a PDF only into a file" 2 "needs -o" "$cli" reduce --format pdf "$work/long.txt"
check "unknown command" 2 "unknown command" "$cli" frobnicate
# A PDF whose image is cut short: read (with OCR) without a library's warning on stderr.
check "library warnings stay off stderr" 0 "" \
  bash -c "\"$cli\" extract \"$(dirname "$0")/../ingest/pdf/data/truncated-jpeg.pdf\" 2>&1 >/dev/null | grep -c . | grep -qx 0"

# protect: the passphrase is judged before any work, and nothing is written on failure.
printf 'Il sig. Mario Rossi, CF RSSMRA80A01H501U, vedi anche [PERSONA_1].\n' > "$work/person.txt"
printf 'short\n' > "$work/short.pass"
printf '\n' > "$work/empty.pass"
printf '          \n' > "$work/blank.pass"
head -c 10000 /dev/zero | tr '\0' 'k' > "$work/long.pass"
check "protect short passphrase" 1 "The passphrase must be at least 8 characters long." \
  "$cli" protect -o "$work/p.md" --map-out "$work/p.map" --passphrase-file "$work/short.pass" "$work/person.txt"
check "protect empty passphrase" 1 "The passphrase must be at least 8 characters long." \
  "$cli" protect --map-out "$work/p.map" --passphrase-file "$work/empty.pass" "$work/person.txt"
check "protect blank passphrase" 1 "only blank characters" \
  "$cli" protect --map-out "$work/p.map" --passphrase-file "$work/blank.pass" "$work/person.txt"
check "nothing written after a refused passphrase" 2 "" ls "$work/p.md" "$work/p.map"
check "protect long passphrase" 0 "CF 1" \
  "$cli" protect -o "$work/p.md" --map-out "$work/p.map" --passphrase-file "$work/long.pass" "$work/person.txt"
check "a Placeholder already in the text is kept and not reused" 0 "[CF_1], vedi anche [PERSONA_1]." cat "$work/p.md"
check "protect into a missing folder" 1 "Cannot write the file" \
  "$cli" protect -o "$work/missing/p.md" --map-out "$work/p2.map" --passphrase-file "$work/long.pass" "$work/person.txt"
check "no map left when the output fails" 2 "" ls "$work/p2.map"
check "protect json" 0 '"placeholders": [' "$cli" protect --json "$work/person.txt"
check "protect json holds no value" 1 "" bash -c "\"$cli\" protect --json \"$work/person.txt\" 2>&1 | grep RSSMRA80A01H501U"
printf 'Il codice fiscale RSSMRA80A01H501U.\n' > "$work/cf.txt"
check "batch: each file reported" 0 "person.txt: retry needed: Already contains placeholders: load it on its own." \
  "$cli" protect --zip "$work/batch.zip" --map-out "$work/batch.map" --passphrase-file "$work/long.pass" \
  "$work/cf.txt" "$work/blank.txt" "$work/long.txt" "$work/person.txt"
check "batch: the archive holds outputs and receipts" 0 "Document 3.receipt.json" \
  python3 -c "import zipfile,sys; print(zipfile.ZipFile(sys.argv[1]).namelist())" "$work/batch.zip"
check "batch: one map restores every file" 0 "RSSMRA80A01H501U" bash -c "printf 'Il codice [cf_1].' > \"$work/batch-reply.txt\" && \"$cli\" restore --map \"$work/batch.map\" --passphrase-file \"$work/long.pass\" \"$work/batch-reply.txt\" 2>/dev/null"
check "batch without a ready file" 1 "retry needed" "$cli" reduce --zip "$work/none.zip" "$work/blank.txt"
check "protect receipt" 0 "| Codici fiscali | 1 |" \
  bash -c "\"$cli\" protect --receipt \"$work/r\" -o \"$work/r.md\" \"$work/person.txt\" && cat \"$work/r.receipt.md\""

# The user's lists: --dictionary (entries, optionally "=CATEGORY") and --subjects
# (every variant a user could confirm is confirmed, so all share one Placeholder).
printf 'Il progetto Aurora-7 riguarda Bertolini S.r.l. e Bertolini; firma Rossi Mario, poi Mario Rossi e M. Rossi.\nVedi (a+b)* e [PERSONA_1].\n' > "$work/project.txt"
printf 'Aurora-7\nBertolini=societa\n\n   \n=PERSONA\n=\nX=FOO\n(a+b)*\n[PERSONA_1]\n' > "$work/dictionary.txt"
head -c 100000 /dev/zero | tr '\0' 'z' >> "$work/dictionary.txt"
printf 'Rossi Mario\n' > "$work/subjects.txt"
check "detect with a dictionary" 0 "RISERVATO	12	20	dizionario	Aurora-7" \
  "$cli" detect --text --dictionary "$work/dictionary.txt" "$work/project.txt"
check "a category after =" 0 "SOCIETA	49	58	dizionario	Bertolini" \
  "$cli" detect --text --dictionary "$work/dictionary.txt" "$work/project.txt"
check "pattern characters are plain text" 0 "dizionario	(a+b)*" \
  "$cli" detect --text --dictionary "$work/dictionary.txt" "$work/project.txt"
check "detect with subjects" 0 "PERSONA	97	105	dizionario	M. Rossi" \
  "$cli" detect --text --subjects "$work/subjects.txt" "$work/project.txt"
check "protect with lists: counts per category" 0 "Replaced: RISERVATO 3 SOCIETA 2 PERSONA 3" \
  "$cli" protect --dictionary "$work/dictionary.txt" --subjects "$work/subjects.txt" -o "$work/project.md" \
  --map-out "$work/project.map" --passphrase-file "$work/long.pass" "$work/project.txt"
check "every variant of a subject shares one Placeholder" 0 "firma [PERSONA_2], poi [PERSONA_2] e [PERSONA_2]." \
  cat "$work/project.md"
check "protect with lists restores exactly" 0 "firma Rossi Mario, poi Mario Rossi e M. Rossi." \
  "$cli" restore --map "$work/project.map" --passphrase-file "$work/long.pass" "$work/project.md"
check "a masked Placeholder-like entry comes back as it was" 0 "Vedi (a+b)* e [PERSONA_1]." \
  "$cli" restore --map "$work/project.map" --passphrase-file "$work/long.pass" "$work/project.md"
check "a missing dictionary file" 1 "File not found or not readable" \
  "$cli" protect --dictionary "$work/nothing.txt" "$work/project.txt"
check "lists are files, not standard input" 2 "takes a FILE" "$cli" detect --dictionary - "$work/project.txt"
check "lists do not go with --zip" 2 "not to --zip" \
  "$cli" protect --zip "$work/lists.zip" --dictionary "$work/dictionary.txt" "$work/project.txt"
for i in $(seq 1 10000); do echo "Nome$i Cognome$i"; done > "$work/many-subjects.txt"
check "ten thousand subjects" 0 "Replaced:" \
  "$cli" protect --subjects "$work/many-subjects.txt" -o "$work/many.md" "$work/project.txt"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
