// The current language lives outside React so that code outside components (notifications, native dialog texts)
// translates in it too; LanguageProvider only mirrors it into state.
import { readLocal, writeLocal } from '../../desktop/localStore';
import { englishDictionary } from './en';

export type Lang = 'tr' | 'en';

const langKey = 'velora:lang';

export function detectLanguage(): Lang {
  const stored = readLocal(langKey);
  if (stored === 'tr' || stored === 'en') return stored;
  const system = typeof navigator !== 'undefined' ? navigator.language : '';
  return (system || 'en').toLowerCase().startsWith('tr') ? 'tr' : 'en';
}

let current: Lang = detectLanguage();

export function currentLang(): Lang {
  return current;
}

// Switches the module-level language and stores the choice; the provider re-renders on top of this.
export function applyLang(lang: Lang): void {
  current = lang;
  writeLocal(langKey, lang);
  if (typeof document !== 'undefined') document.documentElement.lang = lang;
}

export type TranslateValues = Readonly<Record<string, unknown>>;

// One pass over the text: a value that itself contains "{x}" or "$&" is inserted literally.
const placeholder = /\{([^{}]*)\}/g;

// Only the dictionary's own entries count: "constructor" or "toString" are texts, not members of every object.
function english(text: string): string {
  return Object.prototype.hasOwnProperty.call(englishDictionary, text) ? englishDictionary[text] : text;
}

export function translate(text: string, values?: TranslateValues): string {
  const base = current === 'en' ? english(text) : text;
  if (!values) return base;
  return base.replace(placeholder, (whole, name: string) =>
    Object.prototype.hasOwnProperty.call(values, name) ? String(values[name]) : whole,
  );
}
