#!/usr/bin/env bash
# The domain import of 60 names against the loopback RDAP server answering after 200 ms, in Chromium: the whole
# run beside the ideal of three requests in flight. BENCH_ROUNDS sets the runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null
node bench/domain-import/run.mjs
