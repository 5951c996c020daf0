// Bundles the save-cost benchmark and the store code it imports into one classic script that both node and the
// JavaScriptCore host run. No imports here, so the config loads from outside ui/ without its node_modules.
const here = new URL('.', import.meta.url).pathname;

export default {
  root: here,
  publicDir: false,
  logLevel: 'warn',
  build: {
    lib: { entry: `${here}main.ts`, formats: ['iife'], name: 'storeSaveBench', fileName: () => 'store_save.js' },
    outDir: process.env.BENCH_OUT_DIR,
    emptyOutDir: true,
    target: 'es2022',
    minify: false,
  },
};
