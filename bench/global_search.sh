#!/usr/bin/env bash
# The global search with 5,000 notes (about 4 M characters) beside the first-run store, in the same run: the first
# key after the first Ctrl+K, a second after the window is up, and the keys after it; in Chromium against dist/,
# then in WebKitGTK through the shell's test build, where also Ctrl+K and a key sent as soon as the window comes up,
# beside a key a second later; before them, the notes' plain texts of the same 5,000 bodies timed in the shell's page
# beside the bare parse of those bodies. SEARCH_RUNS sets the starts of each store; SEARCH_COLD_SHADERS=1 gives every start of
# the shell an empty GL shader cache.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null
BUILD=$(realpath -m "${BENCH_BUILD_DIR:-build-bench}")
[ -f dist/index.html ] || (cd ui && npm run --silent build)
node bench/global-search/chromium.mjs "${SEARCH_RUNS:-3}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd ui && BENCH_OUT_DIR="$out" node_modules/.bin/vite build --config ../bench/global-search/vite.config.mjs)
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVELORA_TEST_AUTOMATION=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target velora-crm-automation >/dev/null
# shellcheck disable=SC2046
cc -O2 -o "$BUILD/key_sender" bench/key_sender.c $(pkg-config --cflags --libs xtst x11)
xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- node bench/global-search/webkit.mjs \
  "$BUILD/velora-crm-automation" "$BUILD/key_sender" "${SEARCH_RUNS:-3}" "$out/texts_bench.js" 2> >(grep -v -e '^dbus-daemon' -e 'SpiRegistry' >&2)
