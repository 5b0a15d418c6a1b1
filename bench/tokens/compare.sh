#!/usr/bin/env bash
# compare.sh [BUILD_DIR]: tokenizer speed against the npm reference
# tokenizers, in one run, on the same generated prose.
#
# Needs a build with -DTARVELA_BENCH=ON (tokens_bench and tarvela-cli built),
# node, npm and hyperfine. Installs tiktoken and gpt-tokenizer into
# BUILD_DIR/bench-npm on first use. Speeds are MB/s of UTF-8 input in CPU time
# (the build machines are shared); ratios are ours / theirs.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-build}" && pwd)"
npm_dir="$build/bench-npm"
data="$build/bench-data"

if [ ! -d "$npm_dir/node_modules/tiktoken" ] || [ ! -d "$npm_dir/node_modules/gpt-tokenizer" ]; then
  mkdir -p "$npm_dir"
  npm install --silent --no-audit --no-fund --prefix "$npm_dir" tiktoken gpt-tokenizer >/dev/null
fi
mkdir -p "$data"
node "$here/make_prose.mjs" "$data"
files=("$data/english.txt" "$data/italian.txt" "$data/document.txt")

ours="$("$build/bin/tokens_bench" "${files[@]}")"
theirs="$(node "$here/compare.mjs" "$npm_dir/node_modules" "${files[@]}")"

# value KEY FILE TEXT: the value of "KEY" in the block of FILE.
value() { awk -v f="$2" -v k="$1" '$1=="file"{cur=$2} cur==f && $1==k{print $2; exit}' <<<"$3"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.1f", a / b}'; }

printf '%-14s %9s %8s %9s %9s %9s %8s %8s %8s %9s\n' file tokens ours tiktoken gpt-cold gpt-warm 'x tik' 'x cold' 'x warm' 'counter2'
for f in "${files[@]}"; do
  tokens="$(value tokens "$f" "$ours")"
  for k in tokens_tiktoken tokens_gpt_tokenizer; do
    if [ "$(value "$k" "$f" "$theirs")" != "$tokens" ]; then echo "COUNT MISMATCH on $f: $k" >&2; exit 1; fi
  done
  o="$(value countTokens_MBps "$f" "$ours")"
  t="$(value tiktoken_MBps "$f" "$theirs")"
  c="$(value gpt_tokenizer_cold_MBps "$f" "$theirs")"
  w="$(value gpt_tokenizer_warm_MBps "$f" "$theirs")"
  printf '%-14s %9s %8s %9s %9s %9s %8s %8s %8s %8sx\n' "$(basename "$f")" "$tokens" "$o" "$t" "$c" "$w" \
    "$(ratio "$o" "$t")" "$(ratio "$o" "$c")" "$(ratio "$o" "$w")" "$(value counter_speedup "$f" "$ours")"
done
echo "(MB/s; x = ours / theirs; counter2 = first / second count of one createTokenCounter counter)"
grep -E '^(long_piece|repeated_piece)' <<<"$ours"

echo
echo "tarvela-cli count on a one-line text, whole process:"
hyperfine -N --warmup 3 --runs 30 "$build/bin/tarvela-cli count $data/one-line.txt" 2>/dev/null |
  grep -E 'Time|Range'
