# The tally of the packaging tests, sourced by each of them: pass/fail count
# the checks, check runs a command as one check, finish prints the tally and
# exits with failure when a check failed.
passed=0
failed=0

pass() { passed=$((passed + 1)); }
fail() {
  failed=$((failed + 1))
  echo "FAILED: $*"
}
# check NAME COMMAND...: the command succeeds.
check() {
  local name="$1"
  shift
  local out
  if out=$("$@" 2>&1); then pass; else fail "$name"; printf '%s\n' "$out" | head -n 8; fi
}
# stopAfter LOG: a set-up step failed; shows its log and ends the test.
stopAfter() {
  cat "$1"
  echo "0 passed, 1 failed"
  exit 1
}
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
