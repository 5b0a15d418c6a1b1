#!/usr/bin/env bash
# Nothing leaves the machine, on the desktop too: the desktop program's own
# tests (loading, protecting, copying, saving and restoring documents on the
# offscreen platform) and the program itself, opening a scanned PDF, run
# while strace watches every socket call. Local sockets are allowed; the one
# network connection the program makes is the More tab's contact request,
# which its test sends to a server on this machine (127.0.0.1), so any
# address beyond the loopback fails the test. Every temporary file the runs
# made must be gone when they end.
# Usage: no_network_test.sh BIN_DIR DOCUMENT
set -u
bin="$1"
document="$2"
if ! command -v strace >/dev/null 2>&1; then
  echo "strace is not installed: skipped"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$TMPDIR" "$work/run"; chmod 700 "$work/run"
passed=0
failed=0

# The socket calls of a traced run that reach beyond this machine (netlink
# sockets talk to the kernel only; Qt's network layer asks it for the state
# of the interfaces).
beyond() {
  grep -E 'sa_family=AF_(INET6?|PACKET)' "$1" |
    grep -vE 'inet_addr\("127\.0\.0\.1"\)|inet_pton\(AF_INET6, "::1"' |
    grep -E 'connect\(|sendto\(|sendmsg\('
}

watch() {  # NAME COMMAND...
  local name="$1"
  shift
  strace -f -qq -o "$work/trace" -e trace=connect,sendto,sendmsg "$@" >"$work/out" 2>&1
  if beyond "$work/trace" >/dev/null; then
    failed=$((failed + 1))
    echo "FAILED: $name reached beyond the machine:"
    beyond "$work/trace" | head -n 3
  else
    passed=$((passed + 1))
  fi
}

for test in main_window_test restore_screen_test review_panel_test; do
  [ -x "$bin/$test" ] && watch "$test" "$bin/$test"
done
# The program itself: starts, opens and recognises the document, and is
# stopped after a while (it has no way to quit on its own).
watch "tarvela $(basename "$document")" timeout 40 "$bin/tarvela" "$document"
left=$(find "$TMPDIR" -mindepth 1 | head -n 5)
if [ -n "$left" ]; then
  failed=$((failed + 1))
  echo "FAILED: temporary files left behind:"
  echo "$left"
else
  passed=$((passed + 1))
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
