// Builds the editor test page (the real editor inside the real store, without the app around it) for the
// editor benchmark. EDITOR_PAGE_OUT names the output folder.
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';


export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  plugins: [react()],
  base: './',
  logLevel: 'warn',
  build: {
    outDir: process.env.EDITOR_PAGE_OUT ?? fileURLToPath(new URL('../../../build/editor-page', import.meta.url)),
    emptyOutDir: true,
    assetsInlineLimit: 0,
    // One page holding the whole editor: its size is the benchmark's business, not a warning's.
    chunkSizeWarningLimit: 4096,
    minify: process.env.EDITOR_PAGE_MINIFY !== '0',
  },
});
