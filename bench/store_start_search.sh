#!/usr/bin/env bash
# Start and global search with 5,000 notes (about 4 M characters) in Chromium against the built dist/, beside the
# first-run store in the same run: when the lock screen is drawn, and one key press that finds nothing.
# STARTUP_RUNS sets the starts measured for each store.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null
[ -f dist/index.html ] || (cd ui && npm run --silent build)

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

ui/node_modules/.bin/tsc -p bench/store/tsconfig.json
(cd ui && BENCH_OUT_DIR="$out" node_modules/.bin/vite build --config ../bench/store/vite.config.mjs)
node bench/store/write_search_store.mjs "$out/store_bench.js" "$out/search_store.json"
node bench/store/chromium.mjs "$out/search_store.json" "${STARTUP_RUNS:-7}"
