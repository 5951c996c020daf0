// Bundles the save-cost benchmark and the store code it imports into one module for node; no imports here, so the
// config loads from outside ui/ without its node_modules.
const here = new URL('.', import.meta.url).pathname;

export default {
  root: here,
  publicDir: false,
  logLevel: 'warn',
  build: {
    ssr: `${here}main.ts`,
    outDir: process.env.BENCH_OUT_DIR,
    emptyOutDir: true,
    target: 'node20',
    minify: false,
    rollupOptions: { output: { entryFileNames: 'store_save.mjs' } },
  },
};
