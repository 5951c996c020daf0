// Writes the start and search benchmark's store, made by the bundled generator, to the given file.
// Usage: node bench/store/write_search_store.mjs BUNDLE OUT_FILE
import fs from 'node:fs';
import vm from 'node:vm';

const [bundle, outFile] = process.argv.slice(2);
vm.runInThisContext(fs.readFileSync(bundle, 'utf8'));
fs.writeFileSync(outFile, globalThis.storeBench.searchStoreText());
