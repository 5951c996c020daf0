#!/usr/bin/env bash
# Notes screen with 5,000 notes in Chromium against the built front end: search key press to the list settled,
# row click to its editor shown, and the same search with the plain-text cache bypassed. BENCH_ROUNDS sets the
# rounds (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null
(cd ui && npm run --silent build >/dev/null)
node bench/notes/notes.mjs
