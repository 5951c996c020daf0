#!/usr/bin/env bash
# Save cost of the record store: bundles bench/store/ with the front end's own vite into a temporary folder and
# runs it with node. Prints both times, the cost of flattening the text, and their ratio; fails when the saved
# text differs from JSON.stringify of the store.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

ui/node_modules/.bin/tsc -p bench/store/tsconfig.json
(cd ui && BENCH_OUT_DIR="$out" node_modules/.bin/vite build --config ../bench/store/vite.config.mjs)
# --expose-gc: the benchmark collects garbage before each timing, so no side pays for the other's garbage.
node --expose-gc "$out/store_save.mjs"
