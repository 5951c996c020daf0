#!/usr/bin/env bash
# A key in a note of a store kept in the backup file alone (5,000 notes) against the same note alone and against a
# bare text area, in the desktop shell's own web view, and the bytes each key costs the data folder. Keys are real
# (xdotool), timed from the moment they are sent to the frame that shows them. STORE_FILE_KEY_KEYS sets their count,
# STORE_FILE_KEY_ROUNDS the starts of each store (alternating, keys pooled). Then a 2 M picture note against a 200 K
# one, keys 2 a second.
#
# The shell embeds dist/ as it is (`make bench` builds it first): after a change in ui/, build the front end
# before running this alone, or the figures are those of the older build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null
# Whole, since the harness starts the shell in a folder of its own.
BUILD=$(realpath -m "${BENCH_BUILD_DIR:-build-bench}")

if [ ! -f dist/index.html ]; then
  (cd ui && npm run --silent build >/dev/null)
fi
changed=$(find ui/src ui/index.html -newer dist/index.html -type f | wc -l)
echo "front end: dist/ built $(date -u -r dist/index.html '+%Y-%m-%d %H:%M UTC')$([ "$changed" -eq 0 ] ||
  echo "; $changed files in ui/ changed since, not measured")"

# Driven through WebDriver, so it needs the automation-enabled twin of the executable.
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVELORA_TEST_AUTOMATION=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target velora-crm-automation >/dev/null
xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- \
  node bench/store_file_key/run.mjs "$BUILD/velora-crm-automation" \
  2> >(grep -v -e '^dbus-daemon' -e 'SpiRegistry' >&2)
