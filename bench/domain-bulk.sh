#!/usr/bin/env bash
# Bulk actions on 200 and 2,000 selected domains ("+1 Yıl (domain)" and delete), in Chromium against dist/: the click
# to the next painted frame and the longest task until the change is saved and drawn; the 200 figures are the
# baseline of the 2,000 ones. BENCH_ROUNDS sets the rounds; BENCH_VERBOSE=1 prints every round.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null
[ -f dist/index.html ] || (cd ui && npm run --silent build)
node bench/domains/bulk.mjs "$@"
