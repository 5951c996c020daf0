import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { applyLang, currentLang, tellShellCurrentLanguage, translate, type Lang } from './translate';

interface LanguageValue {
  lang: Lang;
  setLang: (lang: Lang) => void;
}

const LanguageContext = createContext<LanguageValue | null>(null);

export function LanguageProvider({ children }: { children: ReactNode }) {
  const [lang, setState] = useState<Lang>(currentLang);

  useEffect(() => {
    document.documentElement.lang = currentLang();
    tellShellCurrentLanguage();
  }, []);

  const setLang = useCallback((next: Lang) => {
    applyLang(next);
    setState(next);
  }, []);

  const value = useMemo(() => ({ lang, setLang }), [lang, setLang]);
  return <LanguageContext.Provider value={value}>{children}</LanguageContext.Provider>;
}

// Throws outside a LanguageProvider: a root that forgot it would otherwise never switch languages.
export function useLanguage(): LanguageValue {
  const value = useContext(LanguageContext);
  if (!value) throw new Error('The language is used outside LanguageProvider');
  return value;
}

// Subscribes the caller to switches; the function itself is the module-level translate.
export function useTranslate(): typeof translate {
  useLanguage();
  return translate;
}
