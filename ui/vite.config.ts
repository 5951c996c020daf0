/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';

// The exchange-rate service's origin; tests build against a loopback server of their own.
const ratesOrigin = process.env.VELORA_FX_HOST || 'https://open.er-api.com';

// The built front end lands in the repository's dist/, which the native build embeds.
export default defineConfig({
  plugins: [react()],
  define: { __VELORA_FX_HOST__: JSON.stringify(ratesOrigin) },
  base: '/',
  build: {
    outDir: fileURLToPath(new URL('../dist', import.meta.url)),
    emptyOutDir: true,
    // The shell serves files from an embedded table: no inline-size tricks needed, keep hashes stable.
    assetsInlineLimit: 0,
  },
  test: {
    environment: 'jsdom',
    globals: true,
    setupFiles: ['./src/test/setup.ts'],
    include: ['src/**/*.test.{ts,tsx}'],
    restoreMocks: true,
    // Key derivation runs real PBKDF2; a loaded two-core machine must not turn that into a failure.
    testTimeout: 30000,
    hookTimeout: 30000,
  },
});
