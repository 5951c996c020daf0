# Shared start of the end-to-end suites, sourced by scripts/suites/*.sh (kept outside that folder, since
# scripts/test.sh runs every script there as a suite of its own).
# Sourcing it enters the repository root and exports BUILD_DIR (default build).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
BUILD_DIR=${BUILD_DIR:-build}
export BUILD_DIR

# The tests are written for a desktop that speaks no Turkish, where the app starts in English, and set up a Turkish
# desktop themselves where they need one: the developer's own locale, Turkish or any other, changes nothing.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE

# e2e_require_built SUITE EXE...: stops the suite when one of the built executables is missing.
e2e_require_built() {
  local suite=$1 exe
  shift
  for exe in "$@"; do
    if [ ! -x "$BUILD_DIR/$exe" ]; then
      echo "$suite: $BUILD_DIR/$exe is missing: run make build" >&2
      exit 1
    fi
  done
}

# e2e_exec_headless TEST...: replaces the shell with node's test runner under one virtual display and one private
# session bus for the whole run. The tests run one after another, since every instance of the app claims the same
# application id on the bus.
e2e_exec_headless() {
  exec xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- \
    node --test --test-concurrency=1 --test-reporter=spec "$@" 2> >(grep -v '^dbus-daemon' >&2)
}
