// Replaced at build time by vite.config.ts.
declare const __VELORA_FX_HOST__: string;
