#!/usr/bin/env bash
# Publishing cost of the assistant bridge with 5,000 notes, in Debian's Chromium: a publish from scratch, one when
# nothing changed and one after a single note changed, with the goals for the last two. BENCH_ROUNDS sets the
# rounds a run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

ui/node_modules/.bin/tsc -p bench/assistant/tsconfig.json
(cd ui && BENCH_OUT_DIR="$out" node_modules/.bin/vite build --config ../bench/assistant/vite.config.mjs)
node bench/assistant/run.mjs "$out/assistant_bench.js" "$PWD/ui"
