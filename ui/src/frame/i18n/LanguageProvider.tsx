import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { applyLang, currentLang, translate, type Lang } from './translate';

interface LanguageValue {
  lang: Lang;
  setLang: (lang: Lang) => void;
}

// Outside a provider: the language at load and a switch that does nothing.
const LanguageContext = createContext<LanguageValue>({ lang: currentLang(), setLang: () => {} });

export function LanguageProvider({ children }: { children: ReactNode }) {
  const [lang, setState] = useState<Lang>(currentLang);

  useEffect(() => {
    document.documentElement.lang = currentLang();
  }, []);

  const setLang = useCallback((next: Lang) => {
    applyLang(next);
    setState(next);
  }, []);

  const value = useMemo(() => ({ lang, setLang }), [lang, setLang]);
  return <LanguageContext.Provider value={value}>{children}</LanguageContext.Provider>;
}

export function useLanguage(): LanguageValue {
  return useContext(LanguageContext);
}

// Subscribes the caller to switches; the function itself is the module-level translate.
export function useTranslate(): typeof translate {
  useContext(LanguageContext);
  return translate;
}
