#!/usr/bin/env bash
# Note editor: the time from a key press in the body to the next painted frame while typing 40 ms apart, with
# a store of 1 note, of 1,000 notes (2.5 M characters) and of the largest store the quota takes, in Chromium against
# the built editor page (the real editor in the real store), then the same in WebKitGTK; then a key in a note whose
# pictures make its body 2 M characters against one of 200 K, and the opening of each; in Chromium also a key in a
# text note of 2 M characters (3,679 paragraphs) against a bare contenteditable holding the same paragraphs (the
# same figures in the desktop shell itself: bench/editor_shell.sh). Also prints the gzip sizes
# of the front end's entry chunk and of the editor's own chunk in dist/, which loads only when a note is first
# opened. BENCH_PRESSES sets the presses per block.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh npm >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd ui && EDITOR_PAGE_OUT="$out" node_modules/.bin/vite build --config browser-tests/editor-page/vite.config.mjs)

if [ -d dist/assets ]; then
  node -e '
    const fs = require("fs"), zlib = require("zlib"), path = require("path");
    const dir = "dist/assets";
    const entry = fs.readFileSync("dist/index.html", "utf8").match(/assets\/(index-[^"]+\.js)/)[1];
    for (const f of fs.readdirSync(dir).filter((f) => f === entry || /^EditorColumn-.*\.(js|css)$/.test(f))) {
      const gz = zlib.gzipSync(fs.readFileSync(path.join(dir, f))).length;
      console.log(`${f === entry ? "entry chunk " : "editor chunk"} ${f}: ${(gz / 1024).toFixed(2)} KiB gzip`);
    }'
fi
node bench/editor/chromium.mjs "$out" "${BENCH_PRESSES:-100}"

# The same in WebKitGTK: a minimal WebKitGTK program shows the page from file:// (the test build of the shell serves
# only dist/, where no notes screen mounts the editor yet); the key sender types the keys and notes when each went.
# shellcheck disable=SC2046
cc -O2 -o "$out/minimal_webkit" bench/minimal_webkit.c $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)
# shellcheck disable=SC2046
cc -O2 -o "$out/key_sender" bench/key_sender.c $(pkg-config --cflags --libs xtst x11)
xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- \
  node bench/editor/webkit.mjs "$out/minimal_webkit" "$out/index.html" "$out/key_sender" "${BENCH_PRESSES:-100}" \
  2> >(grep -v -e '^dbus-daemon' -e 'SpiRegistry' >&2)
