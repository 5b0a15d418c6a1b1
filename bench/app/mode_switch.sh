#!/usr/bin/env bash
# Makes a 50-page scanned PDF from the corpus's 4-page scan (qpdf) and runs
# mode_switch_bench on it.
# Usage: bench/app/mode_switch.sh BUILD_DIR [SCANNED_PDF]
set -euo pipefail
build="$1"
scan="${2:-$(dirname "$0")/../../../shared/corpus/scanned-4p.pdf}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copies=()
for _ in $(seq 13); do copies+=("$scan"); done
qpdf --empty --pages "${copies[@]}" -- "$work/all.pdf"
qpdf --empty --pages "$work/all.pdf" 1-50 -- "$work/scanned-50p.pdf"
"$build/bin/mode_switch_bench" "$work/scanned-50p.pdf"
