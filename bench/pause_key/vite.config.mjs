// Bundles the store generator of the pause-key benchmark into one module that node runs. No imports here, so the
// config loads from outside ui/ without its node_modules.
const here = new URL('.', import.meta.url).pathname;

export default {
  root: here,
  publicDir: false,
  logLevel: 'warn',
  build: {
    lib: { entry: `${here}stores.ts`, formats: ['es'], fileName: () => 'pause_key_stores.mjs' },
    outDir: process.env.BENCH_OUT_DIR,
    emptyOutDir: true,
    target: 'es2022',
    minify: false,
  },
};
