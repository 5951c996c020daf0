// The current language lives outside React so that code outside components (notifications, native dialog texts)
// translates in it too; LanguageProvider only mirrors it into state.
import { readLocal, writeLocal } from '../../desktop/localStore';
import { tellShellLanguage } from '../../desktop/shellLanguage';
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

// The shell's own dialogs, edit menu and date picker follow the shown language.
export function tellShellCurrentLanguage(): void {
  tellShellLanguage(current, {
    ok: translate('Tamam'),
    cancel: translate('İptal'),
    cut: translate('Kes'),
    copy: translate('Kopyala'),
    paste: translate('Yapıştır'),
    pasteAsPlainText: translate('Düz metin olarak yapıştır'),
    delete: translate('Sil'),
    selectAll: translate('Tümünü seç'),
    save: translate('Kaydet'),
    print: translate('Yazdır'),
  });
}

// Switches the module-level language and stores the choice; the provider re-renders on top of this.
export function applyLang(lang: Lang): void {
  current = lang;
  writeLocal(langKey, lang);
  if (typeof document !== 'undefined') document.documentElement.lang = lang;
  tellShellCurrentLanguage();
}

export type TranslateValues = Readonly<Record<string, unknown>>;

// One pass over the text: a value that itself contains "{x}" or "$&" is inserted literally.
const placeholder = /\{([^{}]*)\}/g;

// The window's words, added by the window's file as it loads (enWindow.ts).
let windowWords: Readonly<Record<string, string>> = {};

export function addWindowEnglish(words: Readonly<Record<string, string>>): void {
  windowWords = words;
}

// Only the dictionaries' own entries count: "constructor" or "toString" are texts, not members of every object.
function english(text: string): string {
  const own = Object.prototype.hasOwnProperty;
  if (own.call(englishDictionary, text)) return englishDictionary[text];
  return own.call(windowWords, text) ? windowWords[text] : text;
}

const pluralRules = new Map<Lang, Intl.PluralRules>();

function pluralCategory(lang: Lang, count: number): string {
  let rules = pluralRules.get(lang);
  if (!rules) {
    rules = new Intl.PluralRules(lang);
    pluralRules.set(lang, rules);
  }
  return rules.select(count);
}

const pluralHead = /\{(\w+),\s*plural,/y;
const pluralSelector = /\s*(=\d+|zero|one|two|few|many|other)\s*\{/y;

// The branch texts of a plural block that starts at `start`, and where the block ends; null when it is malformed.
function readPluralBlock(text: string, start: number) {
  pluralHead.lastIndex = start;
  const head = pluralHead.exec(text);
  if (!head) return null;
  const branches = new Map<string, string>();
  let at = pluralHead.lastIndex;
  for (;;) {
    pluralSelector.lastIndex = at;
    const selector = pluralSelector.exec(text);
    if (!selector) break;
    // A branch may hold placeholders of its own, so its end is found by counting braces.
    let depth = 1;
    let end = pluralSelector.lastIndex;
    for (; end < text.length && depth > 0; end += 1) {
      if (text[end] === '{') depth += 1;
      else if (text[end] === '}') depth -= 1;
    }
    if (depth > 0) return null;
    branches.set(selector[1], text.slice(pluralSelector.lastIndex, end - 1));
    at = end;
  }
  while (text[at] === ' ') at += 1;
  if (text[at] !== '}' || !branches.has('other')) return null;
  return { name: head[1], branches, end: at + 1 };
}

// "{n, plural, one {# day} other {# days}}" becomes the branch that the language's plural rules choose for the
// value of n ("=2 {…}" matches that number exactly), with "#" standing for the value. Malformed blocks stay as text.
function choosePlurals(text: string, values: TranslateValues): string {
  if (!text.includes(', plural,')) return text;
  let out = '';
  let from = 0;
  for (let at = text.indexOf('{'); at !== -1; at = text.indexOf('{', at + 1)) {
    if (at < from) continue;
    const block = readPluralBlock(text, at);
    if (!block) continue;
    const raw = Object.prototype.hasOwnProperty.call(values, block.name) ? values[block.name] : undefined;
    const count = typeof raw === 'number' ? raw : Number.NaN;
    const exact = Number.isFinite(count) ? block.branches.get(`=${count}`) : undefined;
    const category = Number.isFinite(count) ? pluralCategory(current, count) : 'other';
    const branch = exact ?? block.branches.get(category) ?? block.branches.get('other') ?? '';
    // "#" becomes the placeholder itself, so the one filling pass below inserts the value like any other.
    out += text.slice(from, at) + branch.replaceAll('#', `{${block.name}}`);
    from = block.end;
  }
  return out + text.slice(from);
}

export function translate(text: string, values?: TranslateValues): string {
  const base = current === 'en' ? english(text) : text;
  if (!values) return base;
  return choosePlurals(base, values).replace(placeholder, (whole, name: string) =>
    Object.prototype.hasOwnProperty.call(values, name) ? String(values[name]) : whole,
  );
}
