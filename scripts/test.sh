#!/usr/bin/env bash
# Runs every suite, keeps going after a failure, and fails when any suite failed.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}

passed=0
failed=0
failures=()
retry_log=$(mktemp)
trap 'rm -f "$retry_log"' EXIT

suite() {
  local name=$1; shift
  echo "=== $name"
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    failures+=("$name")
  fi
}

suite native ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
suite ui-types bash -c 'cd ui && npx tsc -b'
suite ui-lint bash -c 'cd ui && npx eslint .'
suite ui-unit bash -c 'cd ui && npx vitest run'
# Further suites (end-to-end, browser, fuzz) live in scripts/suites/*.sh, one per suite.
# An end-to-end suite drives the real shell through the display server; one that fails is run once more and the
# first failure stays in the log (and in the summary below), so a rare stall of the display or the web engine
# is seen without hiding a failure that repeats.
for s in scripts/suites/*.sh; do
  [ -e "$s" ] || continue
  name=$(basename "$s" .sh)
  case "$name" in
    e2e-*) suite "$name" bash -c "bash '$s' || { echo '=== $name failed; running it once more'; echo '$name' >> '$retry_log'; bash '$s'; }" ;;
    *) suite "$name" bash "$s" ;;
  esac
done

echo
if [ -s "$retry_log" ]; then
  echo "end-to-end suites that failed once and were run again: $(tr '\n' ' ' < "$retry_log")"
fi
if [ "$failed" -gt 0 ]; then
  echo "failed suites: ${failures[*]}"
fi
echo "suites: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
