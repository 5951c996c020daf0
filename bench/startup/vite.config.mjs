// Builds the yardstick page with the front end's own React, minified for production as dist/ is, with relative
// addresses so a WebKitGTK program can show it from file://. No imports here, so the config loads from outside ui/.
// BENCH_PAGE names another page of this folder to build instead of index.html, each on its own so that neither
// shares a chunk with the other.
const here = new URL('.', import.meta.url).pathname;
const modules = new URL('../../ui/node_modules/', import.meta.url).pathname;

export default {
  root: here,
  base: './',
  publicDir: false,
  logLevel: 'warn',
  resolve: { alias: { react: `${modules}react`, 'react-dom': `${modules}react-dom` } },
  build: {
    outDir: process.env.BENCH_OUT_DIR,
    emptyOutDir: true,
    ...(process.env.BENCH_PAGE ? { rollupOptions: { input: `${here}${process.env.BENCH_PAGE}` } } : {}),
  },
};
