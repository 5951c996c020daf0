#!/usr/bin/env bash
# The editor in the desktop shell's own web view, each figure beside its baseline in the same page: a key at 1 note
# and at 5,000 notes against a bare text area, a key in the 2 M text note against a bare contenteditable, a key in
# the 2 M picture note against the 200 K one, and the opening of the 2 M picture note (bench/editor_shell/run.mjs).
#
# The shell embeds dist/ as it is (`make bench` builds it first): after a change in ui/, build the front end
# before running this alone, or the figures are those of the older build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null
BUILD=$(realpath -m "${BENCH_BUILD_DIR:-build-bench}")

if [ ! -f dist/index.html ]; then
  (cd ui && npm run --silent build >/dev/null)
fi
changed=$(find ui/src ui/index.html -newer dist/index.html -type f | wc -l)
echo "front end: dist/ built $(date -u -r dist/index.html '+%Y-%m-%d %H:%M UTC')$([ "$changed" -eq 0 ] ||
  echo "; $changed files in ui/ changed since, not measured")"

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVELORA_TEST_AUTOMATION=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target velora-crm-automation >/dev/null
xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- \
  node bench/editor_shell/run.mjs "$BUILD/velora-crm-automation" \
  2> >(grep -v -e '^dbus-daemon' -e 'SpiRegistry' >&2)
