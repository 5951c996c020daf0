// Bundles the publishing benchmark and the front-end code it imports into one classic script for a browser page.
// No imports here, so the config loads from outside ui/ without its node_modules.
const here = new URL('.', import.meta.url).pathname;

export default {
  root: here,
  publicDir: false,
  logLevel: 'warn',
  build: {
    lib: { entry: `${here}main.ts`, formats: ['iife'], name: 'assistantBench', fileName: () => 'assistant_bench.js' },
    outDir: process.env.BENCH_OUT_DIR,
    emptyOutDir: true,
    target: 'es2022',
    minify: false,
  },
};
