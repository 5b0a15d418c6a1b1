#!/bin/sh
# Whole-process comparison: docx_to_markdown against `pandoc -t markdown` on a
# DOCX of about 300 pages, plus peak memory against the size of the unpacked
# document part. Usage: run_bench.sh BUILD_DIR [WORK_DIR]
set -eu
build=$1
work=${2:-$(mktemp -d)}
here=$(cd "$(dirname "$0")" && pwd)
tool=$build/bin/docx_to_markdown

python3 "$here/make_long_document.py" > "$work/long.md"
pandoc "$work/long.md" -o "$work/long.docx"
pages=$(pandoc "$work/long.docx" -t plain | wc -w)
unpacked=$(unzip -p "$work/long.docx" word/document.xml | wc -c)
echo "document: $(stat -c %s "$work/long.docx") bytes, $pages words (~$((pages / 450)) pages), word/document.xml $unpacked bytes"

hyperfine --warmup 1 --runs 5 --export-markdown "$work/hyperfine.md" \
  "$tool $work/long.docx" "pandoc -t markdown $work/long.docx"

rss=$(/usr/bin/time -f %M "$tool" "$work/long.docx" 2>&1 >/dev/null)
echo "peak RSS: ${rss} KiB = $(echo "scale=2; $rss * 1024 / $unpacked" | bc) x the unpacked document part"
