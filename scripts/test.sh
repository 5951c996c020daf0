#!/usr/bin/env bash
# Runs every suite, keeps going after a failure, and fails when any suite failed.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}

passed=0
failed=0
failures=()
retry_log=$(mktemp)
starts_dir=$(mktemp -d)
trap 'rm -rf "$retry_log" "$starts_dir"' EXIT

# The failing tests a run of node's spec reporter lists at its end ("test at FILE:LINE:COLUMN", then "✖ NAME (TIME)"),
# one "FILE › NAME" a line.
failing_tests() {
  local listed
  listed=$(awk '
    /^✖ failing tests:/ { on = 1; next }
    on && /^test at / { file = $3; sub(/:[0-9]+:[0-9]+$/, "", file); next }
    on && file != "" && /^✖ / { name = $0; sub(/^✖ /, "", name); sub(/ \([0-9.]+m?s\)$/, "", name); print "  " file " › " name; file = "" }
  ' "$1" 2>/dev/null)
  echo "${listed:-  (the test runner listed none: the suite failed outside its tests)}"
}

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
# is seen without hiding a failure that repeats. The harness keeps what each app start of a failed test wrote to
# standard error and how it ended; a suite that needed the second run prints that of its first run again at the end.
for s in scripts/suites/*.sh; do
  [ -e "$s" ] || continue
  name=$(basename "$s" .sh)
  case "$name" in
    e2e-*)
      first="$starts_dir/$name.first"
      # The first run's output is kept too: its test runner's list of failing tests names what needed the second.
      suite "$name" bash -c "set -o pipefail; VELORA_E2E_FAILURE_LOG='$first' bash '$s' 2>&1 | tee '$first.out' || { echo '=== $name failed; running it once more'; echo '$name' >> '$retry_log'; VELORA_E2E_FAILURE_LOG='$starts_dir/$name.second' bash '$s'; }"
      ;;
    *) suite "$name" bash "$s" ;;
  esac
done

echo
if [ -s "$retry_log" ]; then
  echo "end-to-end suites that failed once and were run again: $(tr '\n' ' ' < "$retry_log")"
  while read -r name; do
    echo "$name, tests that failed on the first run:"
    failing_tests "$starts_dir/$name.first.out"
  done < "$retry_log"
  while read -r name; do
    echo "=== $name, first run: the app starts of its failed tests"
    cat "$starts_dir/$name.first" 2>/dev/null || echo "(the harness kept nothing: the suite failed before or outside an app start)"
  done < "$retry_log"
fi
if [ "$failed" -gt 0 ]; then
  echo "failed suites: ${failures[*]}"
fi
echo "suites: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
