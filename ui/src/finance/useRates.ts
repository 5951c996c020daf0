import { useCallback, useEffect, useRef, useState } from 'react';
import type { Currency } from '../store/types';
import { loadRates, readBaseCurrency, saveBaseCurrency, type ExchangeRates } from './rates';

export interface RatesState {
  rates: ExchangeRates | null;
  base: Currency;
  setBase: (code: Currency) => void;
  refreshing: boolean;
  refresh: () => void;
}

// The screen's rates: the cache or a fetch on mount, a forced fetch on refresh. A refresh that fetches nothing
// keeps the rates on screen: the cache it falls back to may be older than they are, or empty when its write failed.
export function useRates(): RatesState {
  const [rates, setRates] = useState<ExchangeRates | null>(null);
  const [base, setBaseState] = useState<Currency>(readBaseCurrency);
  const [refreshing, setRefreshing] = useState(false);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    void loadRates().then((outcome) => {
      if (mounted.current) setRates((shown) => (outcome.fetched || !shown ? outcome.rates : shown));
    });
    return () => {
      mounted.current = false;
    };
  }, []);

  const refresh = useCallback(() => {
    setRefreshing(true);
    void loadRates(true).then((outcome) => {
      if (!mounted.current) return;
      setRates((shown) => (outcome.fetched || !shown ? outcome.rates : shown));
      setRefreshing(false);
    });
  }, []);

  const setBase = useCallback((code: Currency) => {
    setBaseState(code);
    saveBaseCurrency(code);
  }, []);

  return { rates, base, setBase, refreshing, refresh };
}
