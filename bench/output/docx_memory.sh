#!/usr/bin/env bash
# Peak memory of `tarvela-cli restore` writing a 300-page Markdown text as
# DOCX, against writing it as Markdown (the difference is the writer's), and
# the text's size. Usage: docx_memory.sh TARVELA_CLI
set -eu
cli="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for p in $(seq 1 1350); do
  printf '## Art. %d Obblighi delle parti\n\nIl **Conduttore** si obbliga a versare il canone entro il giorno _cinque_ di ogni mese, mediante bonifico sul conto indicato dal Locatore, e a conservare le ricevute per `dieci` anni. Le spese condominiali sono ripartite secondo le tabelle millesimali vigenti alla data della firma.\n\n1. consegna delle chiavi\n2. verbale di consegna\n3. deposito cauzionale\n\n|Voce|Importo|Scadenza|\n|-|-:|-|\n|Canone|2.000,00 €|giorno 5|\n|Spese|150,00 €|giorno 5|\n\nLe parti dichiarano di aver letto e approvato ogni clausola del presente articolo, con particolare riguardo alle conseguenze del ritardo nei pagamenti e alle penali previste dalla legge.\n\n' "$p"
done > "$work/long.md"
peak() { /usr/bin/time -f %M "$cli" restore --format "$1" -o "$work/out.$1" "$work/long.md" 2>&1 >/dev/null | tail -n 1; }
md=$(peak md)
docx=$(peak docx)
size=$(stat -c %s "$work/long.md")
echo "text ${size} bytes; peak RSS: md ${md} KB, docx ${docx} KB; writer's share $(( (docx - md) * 1024 / size ))x the text"
