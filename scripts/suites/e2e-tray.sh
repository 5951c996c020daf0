#!/usr/bin/env bash
# Window main and the menu-bar icon, end to end: the real executables under a virtual display and a private
# session bus, with a small X helper that sends the window's close request. Run alone (after make build) with:
# bash scripts/suites/e2e-tray.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
for exe in velora-crm velora-crm-automation; do
  if [ ! -x "$BUILD_DIR/$exe" ]; then
    echo "e2e-tray: $BUILD_DIR/$exe is missing: run make build" >&2
    exit 1
  fi
done
helper_dir=$(realpath -m "$BUILD_DIR/e2e-tray")
mkdir -p "$helper_dir"
g++ -std=c++20 -O1 -o "$helper_dir/x_window" tests/e2e/tray/x_window.cpp -lX11
export BUILD_DIR X_WINDOW=$helper_dir/x_window
# One instance at a time: every instance claims the same application id on the bus.
exec xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- \
  node --test --test-concurrency=1 --test-reporter=spec tests/e2e/tray/*.test.mjs 2> >(grep -v '^dbus-daemon' >&2)
