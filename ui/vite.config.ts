/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';

// The exchange-rate service's origin (VELORA_FX_HOST, for example https://rates.example.com); the built page holds
// the whole address as one literal.
const ratesOrigin = (process.env.VELORA_FX_HOST || 'https://open.er-api.com').replace(/\/+$/, '');

// Expiry look-ups go to this RDAP redirector; tests and benchmarks build with a loopback address instead.
const rdapBase = process.env.VELORA_RDAP_BASE ?? 'https://rdap.org';

// The built front end lands in the repository's dist/, which the native build embeds.
export default defineConfig({
  plugins: [react()],
  define: {
    __VELORA_RATES_URL__: JSON.stringify(`${ratesOrigin}/v6/latest/USD`),
    __VELORA_RDAP_BASE__: JSON.stringify(rdapBase),
  },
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
    // On a loaded two-core machine a worker's exit and the run's close may take well past the 10 s default.
    teardownTimeout: 120_000,
  },
});
