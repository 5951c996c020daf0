// Writes the lock-screen memory benchmark's stores, made by the bundled generator: OUT_DIR/notes-<count>.json.
// Usage: node bench/lock_memory/write_stores.mjs BUNDLE OUT_DIR COUNT...
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';

const [bundle, outDir, ...counts] = process.argv.slice(2);
vm.runInThisContext(fs.readFileSync(bundle, 'utf8'));
fs.mkdirSync(outDir, { recursive: true });
for (const count of counts) fs.writeFileSync(path.join(outDir, `notes-${count}.json`), globalThis.storeBench.lockStoreText(Number(count)));
