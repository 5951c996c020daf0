// Replaced at build time by vite.config.ts: the exchange-rate service's address.
declare const __VELORA_RATES_URL__: string;
