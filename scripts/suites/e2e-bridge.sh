#!/usr/bin/env bash
# End-to-end tests of the command bridge: the automation build of the app under a virtual display and a private
# session bus, driven through WebDriver; native dialogs are answered with xdotool.
# Run alone with: bash scripts/suites/e2e-bridge.sh   (after make build)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -x "$BUILD_DIR/velora-crm-automation" ]; then
  echo "e2e-bridge: $BUILD_DIR/velora-crm-automation is missing: run make build" >&2
  exit 1
fi
command -v xdotool >/dev/null || { echo "e2e-bridge: xdotool is missing: run scripts/setup.sh" >&2; exit 1; }
export BUILD_DIR
exec xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- \
  node --test --test-concurrency=1 --test-reporter=spec tests/e2e/bridge/*.test.mjs 2> >(grep -v '^dbus-daemon' >&2)
