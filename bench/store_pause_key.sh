#!/usr/bin/env bash
# The first key press after a pause in typing, in the desktop shell's own web view (WebKitGTK): the key that lands
# while the store writes its whole text at the pause, with 2,000 notes (about 2.3 M characters of Turkish text,
# which still fit local storage) against the same store with 1 note, in the same run. Keys are real (xdotool),
# pressed from just before to well after the moment the write starts; each is timed to the first frame that shows
# it. PAUSE_KEY_OFFSETS and PAUSE_KEY_ROUNDS change the sweep (see bench/pause_key/run.mjs).
#
# The shell embeds dist/ as it is (`make bench` builds it first): after a change in ui/, build the front end
# before running this alone, or the figures are those of the older build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null
# Whole, since the harness starts the shell in a folder of its own.
BUILD=$(realpath -m "${BENCH_BUILD_DIR:-build-bench}")

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if [ ! -f dist/index.html ]; then
  (cd ui && npm run --silent build >/dev/null)
fi
changed=$(find ui/src ui/index.html -newer dist/index.html -type f | wc -l)
echo "front end: dist/ built $(date -u -r dist/index.html '+%Y-%m-%d %H:%M UTC')$([ "$changed" -eq 0 ] ||
  echo "; $changed files in ui/ changed since, not measured")"

ui/node_modules/.bin/tsc -p bench/pause_key/tsconfig.json
(cd ui && BENCH_OUT_DIR="$out" node_modules/.bin/vite build --config ../bench/pause_key/vite.config.mjs)
# Driven through WebDriver, so it needs the automation-enabled twin of the executable.
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVELORA_TEST_AUTOMATION=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target velora-crm-automation >/dev/null
xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- \
  node bench/pause_key/run.mjs "$BUILD/velora-crm-automation" "$out/pause_key_stores.mjs" \
  2> >(grep -v -e '^dbus-daemon' -e 'SpiRegistry' >&2)
