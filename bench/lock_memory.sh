#!/usr/bin/env bash
# Memory at the lock screen as the stored records grow: the proportional set size (PSS) of velora-crm and its
# WebKit processes 1.5 s after the lock screen is ready, with 1,000, 5,000 and 12,000 notes stored, against a minimal
# WebKitGTK program showing a React password field; and the shell's own process at 12,000 notes against a first
# run's. LOCK_MEMORY_RUNS sets the starts of each (medians).
#
# The shell embeds dist/ as it is (`make bench` builds it first): after a change in ui/, build the front end
# before running this alone, or the figures are those of the older build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null
# Whole, since the harness starts the shell in a folder of its own.
BUILD=$(realpath -m "${BENCH_BUILD_DIR:-build-bench}")
[ -f dist/index.html ] || (cd ui && npm run --silent build >/dev/null)
# Driven through WebDriver, so it needs the automation-enabled twin of the executable.
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVELORA_TEST_AUTOMATION=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target velora-crm-automation >/dev/null
# shellcheck disable=SC2046
cc -O2 -o "$BUILD/minimal_webkit" bench/minimal_webkit.c $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)
FIELD=$(realpath -m "$BUILD/lock-memory-field")
rm -rf "$FIELD"
(cd ui && BENCH_OUT_DIR="$FIELD" node_modules/.bin/vite build --config ../bench/startup/vite.config.mjs)
STORES=$(realpath -m "$BUILD/lock-memory-stores")
rm -rf "$STORES"
(cd ui && BENCH_OUT_DIR="$STORES" node_modules/.bin/vite build --config ../bench/store/vite.config.mjs)
node bench/lock_memory/write_stores.mjs "$STORES/store_bench.js" "$STORES" 1000 5000 12000
# Without a GPU render node the shell has the engine paint on the CPU: the minimal program is measured so too.
if ! compgen -G '/dev/dri/renderD*' >/dev/null; then
  export WEBKIT_SKIA_ENABLE_CPU_RENDERING=${WEBKIT_SKIA_ENABLE_CPU_RENDERING:-1}
fi
xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- \
  node bench/lock_memory/run.mjs "$BUILD/velora-crm-automation" "$BUILD/minimal_webkit" "$FIELD/index.html" "$STORES" \
  "${LOCK_MEMORY_RUNS:-3}" \
  2> >(grep -v -e '^dbus-daemon' -e 'SpiRegistry' >&2)
