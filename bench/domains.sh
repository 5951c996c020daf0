#!/usr/bin/env bash
# The domain screen with 2,000 domains in Chromium against dist/: search key press and header-click sort, each
# to the table settled, beside a bare-input and plain-header baseline. BENCH_ROUNDS sets the rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null
[ -f dist/index.html ] || (cd ui && npm run --silent build)
node bench/domains/list.mjs
