#!/bin/sh
# Times PDF text extraction against pdftotext and `mutool draw -F txt` on a
# 500-page text PDF, and measures peak memory on a 1,000-page one.
#
#   bench/pdf/run_extract_bench.sh BUILD_DIR [WORK_DIR]
#
# The PDFs are made once with LibreOffice from generated Italian text (about
# 1,050 pages, cut to 500 and 1,000 with qpdf) and kept in WORK_DIR.
set -eu
build=${1:?usage: run_extract_bench.sh BUILD_DIR [WORK_DIR]}
work=${2:-$build/bench/pdf/work}
extract=$build/bin/pdf_extract
mkdir -p "$work"
cd "$work"

if [ ! -f text-500p.pdf ] || [ ! -f text-1000p.pdf ]; then
  python3 - <<'PY'
import random
random.seed(7)
words = ("il contratto di fornitura tra le parti prevede che il fornitore consegni i componenti entro i termini "
 "stabiliti nell'allegato tecnico salvo cause di forza maggiore la responsabilità del cliente è limitata al "
 "pagamento del corrispettivo pattuito secondo le modalità indicate nella fattura elettronica trasmessa al "
 "sistema di interscambio città società attività qualità verrà sarà perché").split()
out = []
for art in range(1, 4001):
    out.append(f"Art. {art} – Disposizioni particolari n. {art}")
    for _ in range(2):
        out.append(" ".join(random.choice(words) for _ in range(random.randint(40, 90))).capitalize() + ".")
open("long.txt", "w").write("\n\n".join(out))
PY
  soffice --headless --convert-to pdf long.txt >/dev/null 2>&1
  qpdf long.pdf --pages long.pdf 1-500 -- text-500p.pdf
  qpdf long.pdf --pages long.pdf 1-1000 -- text-1000p.pdf
fi

hyperfine -N --warmup 1 --runs 10 --export-json times.json \
  "$extract text-500p.pdf" \
  "pdftotext text-500p.pdf /dev/null" \
  "mutool draw -q -F txt -o /dev/null text-500p.pdf"

python3 - <<'PY'
import json
r = json.load(open("times.json"))["results"]
ours, poppler, mutool = (x["mean"] for x in r)
ours_user, poppler_user, mutool_user = (x["user"] + x["system"] for x in r)
print(f"wall: tarvela {ours:.3f} s, pdftotext {poppler:.3f} s, mutool {mutool:.3f} s")
print(f"tarvela / pdftotext = {ours / poppler:.2f} (target <= 1.00); CPU {ours_user / poppler_user:.2f}")
print(f"tarvela / mutool    = {ours / mutool:.2f} (target <= 1.25); CPU {ours_user / mutool_user:.2f}")
PY

rss=$( { /usr/bin/time -f %M "$extract" text-1000p.pdf >/dev/null; } 2>&1 | tail -n 1)
echo "peak RSS extracting 1,000 pages: $((rss / 1024)) MB (target < 300 MB)"
