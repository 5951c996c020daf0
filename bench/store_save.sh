#!/usr/bin/env bash
# Save cost of the record store in the desktop shell's own web view (WebKitGTK): a store that fits local storage
# against the floor of setItem with the same text, and one that does not (the backup-file write is then the save)
# against the file service's write of the same text. No collection is forced. BENCH_ROUNDS sets the rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null
# Whole, since the harness starts the shell in a folder of its own.
BUILD=$(realpath -m "${BENCH_BUILD_DIR:-build-bench}")

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

ui/node_modules/.bin/tsc -p bench/store/tsconfig.json
(cd ui && BENCH_OUT_DIR="$out" node_modules/.bin/vite build --config ../bench/store/vite.config.mjs)
# The page is driven through WebDriver, so it needs the automation-enabled twin of the executable.
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVELORA_TEST_AUTOMATION=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target velora-crm-automation >/dev/null
xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- \
  node bench/store/run_in_shell.mjs "$BUILD/velora-crm-automation" "$out/store_bench.js" "${BENCH_ROUNDS:-10}" \
  2> >(grep -v -e '^dbus-daemon' -e 'SpiRegistry' >&2)
