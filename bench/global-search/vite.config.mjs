// Bundles the in-page texts benchmark and the store code it imports into one classic script that the runner hands
// to the desktop shell's page. No imports here, so the config loads from outside ui/ without its node_modules.
const here = new URL('.', import.meta.url).pathname;

export default {
  root: here,
  publicDir: false,
  logLevel: 'warn',
  // keys.mjs reads the runner's settings from its environment; the page has none.
  define: { 'process.env': '{}' },
  build: {
    lib: { entry: `${here}texts.mjs`, formats: ['iife'], name: 'textsBench', fileName: () => 'texts_bench.js' },
    outDir: process.env.BENCH_OUT_DIR,
    emptyOutDir: true,
    target: 'es2022',
    minify: false,
  },
};
