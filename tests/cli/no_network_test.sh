#!/usr/bin/env bash
# Nothing leaves the machine: tarvela-cli reduces, protects and restores
# documents (a PDF read with OCR included) while strace watches every socket
# call; only local (AF_UNIX) sockets may be reached.
# Usage: no_network_test.sh TARVELA_CLI DOCUMENT...
set -u
cli="$1"
shift
if ! command -v strace >/dev/null 2>&1; then
  echo "strace is not installed: skipped"
  echo "0 passed, 0 failed"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'correct horse battery\n' > "$work/pass"
passed=0
failed=0

watch() {  # NAME COMMAND...: the command's socket calls must all be local
  local name="$1"
  shift
  strace -f -qq -o "$work/trace" -e trace=connect,sendto,sendmsg,bind "$@" >/dev/null 2>&1
  if grep -E 'sa_family=AF_(INET|INET6|PACKET|NETLINK)' "$work/trace" >/dev/null; then
    failed=$((failed + 1))
    echo "FAILED: $name reached beyond the machine:"
    grep -E 'sa_family=AF_(INET|INET6|PACKET|NETLINK)' "$work/trace" | head -n 3
  else
    passed=$((passed + 1))
  fi
}

for doc in "$@"; do
  [ -f "$doc" ] || continue
  name=$(basename "$doc")
  watch "reduce $name" "$cli" reduce -o "$work/out.md" "$doc"
  watch "protect $name" "$cli" protect -o "$work/out.protected" --map-out "$work/out.map" \
    --passphrase-file "$work/pass" --receipt "$work/out" "$doc"
  [ -f "$work/out.map" ] && watch "restore $name" "$cli" restore --map "$work/out.map" --passphrase-file "$work/pass" \
    -o "$work/out.restored" "$work/out.protected"
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
