#!/usr/bin/env bash
# Save cost of the record store. Bundles bench/store/ with the front end's own vite into one script and runs it in
# node (V8) and in JavaScriptCore, the desktop shell's engine, each once with a collection forced before every
# timing and once without. Prints both times, the cost of flattening the text, and their ratio; fails when a saved
# text differs from JSON.stringify of the store. BENCH_ROUNDS sets the rounds a run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

ui/node_modules/.bin/tsc -p bench/store/tsconfig.json
(cd ui && BENCH_OUT_DIR="$out" node_modules/.bin/vite build --config ../bench/store/vite.config.mjs)
bundle="$out/store_save.js"

echo "--- node, collection forced before each timing"
node --expose-gc "$bundle"
echo "--- node, collections left to the engine"
node "$bundle"

# The engine library comes with WebKitGTK's development files, which the native build needs anyway.
# shellcheck disable=SC2046
cc -O2 -Wall -o "$out/jsc_host" bench/store/jsc_host.c $(pkg-config --cflags --libs javascriptcoregtk-4.1)
echo "--- JavaScriptCore, collection forced before each timing"
"$out/jsc_host" "$bundle"
echo "--- JavaScriptCore, collections left to the engine"
"$out/jsc_host" --no-gc "$bundle"
