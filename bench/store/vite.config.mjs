// Bundles the in-page save benchmark and the store code it imports into one classic script that the runner hands
// to the desktop shell's page. The store's persistence reaches the bridge through timedShell.ts here. No imports
// here, so the config loads from outside ui/ without its node_modules.
const here = new URL('.', import.meta.url).pathname;

const timedBridge = {
  name: 'timed-bridge',
  enforce: 'pre',
  resolveId(source, importer) {
    if (source === '../desktop/shell' && importer?.endsWith('/ui/src/store/saving/persistence.ts')) return `${here}timedShell.ts`;
    return null;
  },
};

export default {
  root: here,
  publicDir: false,
  logLevel: 'warn',
  plugins: [timedBridge],
  build: {
    lib: { entry: `${here}page.ts`, formats: ['iife'], name: 'storeBench', fileName: () => 'store_bench.js' },
    outDir: process.env.BENCH_OUT_DIR,
    emptyOutDir: true,
    target: 'es2022',
    minify: false,
  },
};
