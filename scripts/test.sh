#!/usr/bin/env bash
# Runs every suite, keeps going after a failure, and fails when any suite failed.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}

passed=0
failed=0
failures=()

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
for s in scripts/suites/*.sh; do
  [ -e "$s" ] || continue
  suite "$(basename "$s" .sh)" bash "$s"
done

echo
if [ "$failed" -gt 0 ]; then
  echo "failed suites: ${failures[*]}"
fi
echo "suites: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
