#!/usr/bin/env bash
# End-to-end tests of the desktop shell: the real executables under a virtual display and a private session bus.
# Run alone with: bash scripts/suites/e2e-shell.sh   (after make build)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
for exe in velora-crm velora-crm-automation; do
  if [ ! -x "$BUILD_DIR/$exe" ]; then
    echo "e2e-shell: $BUILD_DIR/$exe is missing: run make build" >&2
    exit 1
  fi
done
export BUILD_DIR
# One display and one bus for the whole run; the tests run one after another, since every instance of the app
# claims the same application id on the bus.
exec xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- \
  node --test --test-concurrency=1 --test-reporter=spec tests/e2e/*.test.mjs 2> >(grep -v '^dbus-daemon' >&2)
