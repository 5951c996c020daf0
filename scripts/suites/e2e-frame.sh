#!/usr/bin/env bash
# End-to-end tests of the front end inside the real shell: first run, lock, window, and the record store's
# local copy and backup file over several starts of one profile. Keys go through the display server (xdotool).
# Run alone with: bash scripts/suites/e2e-frame.sh   (after make build)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -x "$BUILD_DIR/velora-crm-automation" ]; then
  echo "e2e-frame: $BUILD_DIR/velora-crm-automation is missing: run make build" >&2
  exit 1
fi
command -v xdotool >/dev/null || { echo "e2e-frame: xdotool is missing: run scripts/setup.sh" >&2; exit 1; }
export BUILD_DIR
exec xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- \
  node --test --test-concurrency=1 --test-reporter=spec tests/e2e/frame/*.test.mjs 2> >(grep -v '^dbus-daemon' >&2)
