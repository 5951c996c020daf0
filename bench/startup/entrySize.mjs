// The gzip size of what the page fetches before anything is drawn: the entry chunk, the chunks it imports
// statically (named in index.html as module preloads) and the style sheets index.html links. Usage: node
// bench/startup/entrySize.mjs DIST_DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const dist = process.argv[2];
const html = fs.readFileSync(path.join(dist, 'index.html'), 'utf8');
const entry = /<script type="module"[^>]*src="\/?([^"]+)"/.exec(html)[1];
const preloads = [...html.matchAll(/<link rel="modulepreload"[^>]*href="\/?([^"]+)"/g)].map((m) => m[1]);
const sheets = [...html.matchAll(/<link rel="stylesheet"[^>]*href="\/?([^"]+)"/g)].map((m) => m[1]);
const kib = (file) => zlib.gzipSync(fs.readFileSync(path.join(dist, file))).length / 1024;
const sum = (files) => files.reduce((total, file) => total + kib(file), 0);
console.log(`entry chunk ${path.basename(entry)}: ${kib(entry).toFixed(1)} KiB gzip (goal <= 100 KiB)`);
console.log(
  `before the lock screen: ${sum([entry, ...preloads]).toFixed(1)} KiB gzip of script (${preloads.length} preloaded ` +
    `chunks), ${sum(sheets).toFixed(1)} KiB gzip of style`,
);
