#!/usr/bin/env bash
# Start-up time and peak memory of velora-crm against a minimal WebKitGTK program on the same dist/, and the time
# to the first run's lock screen against the same program showing a React password field. Then the later starts'
# lock screen with 1,000 and 5,000 notes stored against the first-run store: time and processor time, and under
# them the floor: the minimal program's page reading one small local-storage key, with the 1,000 notes' text stored
# under another key against nothing else. Also prints the gzip size of the front-end files the page loads before
# the lock screen. STARTUP_RUNS sets the first-run measurements' runs, STARTUP_STORED_RUNS the stored records' (each
# round is three starts) and the floor's (each round two starts).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null
# Whole, since the harness starts the shell in a folder of its own.
BUILD=$(realpath -m "${BENCH_BUILD_DIR:-build-bench}")
[ -f dist/index.html ] || (cd ui && npm run --silent build)
node bench/startup/entrySize.mjs dist
# The measurement reads the page through WebDriver, so it needs the automation-enabled twin of the executable.
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVELORA_TEST_AUTOMATION=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target velora-crm-automation >/dev/null
# shellcheck disable=SC2046
cc -O2 -o "$BUILD/minimal_webkit" bench/minimal_webkit.c $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)
# file:// has no site root: a copy of dist/ whose root-relative references are made relative to the page.
rm -rf "$BUILD/bench-dist" && cp -r dist "$BUILD/bench-dist"
sed -i 's#\(src\|href\)="/#\1="./#g' "$BUILD/bench-dist/index.html"
find "$BUILD/bench-dist" -name '*.css' -exec sed -i 's#url(/assets/#url(./#g' {} +
FIELD=$(realpath -m "$BUILD/bench-field")
rm -rf "$FIELD"
(cd ui && BENCH_OUT_DIR="$FIELD" node_modules/.bin/vite build --config ../bench/startup/vite.config.mjs)
# The same field drawn after one read of a small local-storage key: the floor of the stored records' starts.
FLOOR=$(realpath -m "$BUILD/bench-floor")
rm -rf "$FLOOR"
(cd ui && BENCH_OUT_DIR="$FLOOR" BENCH_PAGE=storage.html node_modules/.bin/vite build --config ../bench/startup/vite.config.mjs)
# The store of the Chromium start benchmark (bench/store_start_search.sh): 5,000 generated notes, Turkish text.
STORE=$(realpath -m "$BUILD/bench-store")
rm -rf "$STORE"
(cd ui && BENCH_OUT_DIR="$STORE" node_modules/.bin/vite build --config ../bench/store/vite.config.mjs)
node bench/store/write_search_store.mjs "$STORE/store_bench.js" "$STORE/search_store.json"
xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- \
  node bench/startup.mjs "$BUILD/velora-crm-automation" "$BUILD/minimal_webkit" "$BUILD/bench-dist/index.html" \
  "$FIELD/index.html" "$FLOOR/storage.html" "$STORE/search_store.json" "${STARTUP_RUNS:-5}" "${STARTUP_STORED_RUNS:-7}" \
  2> >(grep -v -e '^dbus-daemon' -e 'SpiRegistry' >&2)
