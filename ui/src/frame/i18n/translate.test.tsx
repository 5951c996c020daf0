import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LanguageProvider, useLanguage, useTranslate } from './LanguageProvider';
import { applyLang, detectLanguage, translate } from './translate';
import { englishDictionary } from './en';

describe('detectLanguage', () => {
  afterEach(() => vi.unstubAllGlobals());

  const cases: Array<[string, string | null, string, 'tr' | 'en']> = [
    ['system tr-TR', null, 'tr-TR', 'tr'],
    ['system TR', null, 'TR', 'tr'],
    ['system en-GB', null, 'en-GB', 'en'],
    ['system de-DE', null, 'de-DE', 'en'],
    ['no system language', null, '', 'en'],
    ['stored en beats Turkish system', 'en', 'tr-TR', 'en'],
    ['stored EN ignored', 'EN', 'tr', 'tr'],
    ['stored de ignored', 'de', 'en-US', 'en'],
    ['stored empty ignored', '', 'tr', 'tr'],
  ];
  it.each(cases)('%s', (_label, stored, system, expected) => {
    if (stored !== null) localStorage.setItem('velora:lang', stored);
    vi.stubGlobal('navigator', { language: system });
    expect(detectLanguage()).toBe(expected);
  });
});

describe('translate', () => {
  afterEach(() => applyLang('tr'));

  it('fills placeholders in both languages', () => {
    applyLang('tr');
    expect(translate('{n} not', { n: 3 })).toBe('3 not');
    expect(translate('{a} ve {a}', { a: 'x', unused: 1 })).toBe('x ve x');
    expect(translate('{missing} kaldı', {})).toBe('{missing} kaldı');
    applyLang('en');
    expect(translate('İptal')).toBe('Cancel');
    expect(translate('Sözlükte yok {n}', { n: 1.5 })).toBe('Sözlükte yok 1.5');
  });

  it.each(['constructor', 'toString', '__proto__', 'hasOwnProperty', 'valueOf {n}'])(
    'gives an inherited name %j back as text in English',
    (name) => {
      applyLang('en');
      expect(translate(name)).toBe(name);
      expect(translate(name, { n: 2 })).toBe(name.replace('{n}', '2'));
    },
  );

  it('inserts values literally in one pass', () => {
    expect(translate('{a}-{b}', { a: '{b}', b: '$&' })).toBe('{b}-$&');
  });

  it('keeps the document language and the stored choice in step', () => {
    applyLang('en');
    expect(document.documentElement.lang).toBe('en');
    expect(localStorage.getItem('velora:lang')).toBe('en');
  });
});

describe('englishDictionary', () => {
  it('has no empty values and the same placeholders on both sides', () => {
    const names = (s: string) => [...s.matchAll(/\{([^{}]*)\}/g)].map((m) => m[1]).sort();
    for (const [tr, en] of Object.entries(englishDictionary)) {
      expect(en, tr).not.toBe('');
      expect(names(en), tr).toEqual(names(tr));
    }
  });
});

describe('LanguageProvider', () => {
  beforeEach(() => applyLang('tr'));
  afterEach(() => applyLang('tr'));

  function Probe() {
    const t = useTranslate();
    const { lang, setLang } = useLanguage();
    return (
      <button onClick={() => setLang(lang === 'tr' ? 'en' : 'tr')}>
        {lang}:{t('Kaydet')}
      </button>
    );
  }

  it('renders again in the new language after a switch, also for code outside components', () => {
    render(
      <LanguageProvider>
        <Probe />
      </LanguageProvider>,
    );
    expect(screen.getByRole('button')).toHaveTextContent('tr:Kaydet');
    act(() => screen.getByRole('button').click());
    expect(screen.getByRole('button')).toHaveTextContent('en:Save');
    expect(translate('Kapat')).toBe('Close');
  });
});
