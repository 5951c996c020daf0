#!/usr/bin/env bash
# The domain screen with 2,000 domains: a search key press to the next painted frame and to the table painted, and
# a header-click sort to the table painted, each beside a bare-input and plain-header baseline in the same page;
# in Chromium against dist/, then in WebKitGTK through the shell's test build, where the same screen with 20
# domains follows in the same run as the table's baseline. BENCH_ROUNDS sets the rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null
# Whole, since the harness starts the shell in a folder of its own.
BUILD=$(realpath -m "${BENCH_BUILD_DIR:-build-bench}")
[ -f dist/index.html ] || (cd ui && npm run --silent build)
node bench/domains/list.mjs
# The page is driven through WebDriver, so it needs the automation-enabled twin of the executable.
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVELORA_TEST_AUTOMATION=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target velora-crm-automation >/dev/null
xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- node bench/domains/webkit.mjs "$BUILD/velora-crm-automation" \
  2> >(grep -v -e '^dbus-daemon' -e 'SpiRegistry' >&2)
