import { act, render, renderHook, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LanguageProvider, useLanguage, useTranslate } from './LanguageProvider';
import { applyLang, detectLanguage, translate } from './translate';
import { englishDictionary } from './en';
import { windowEnglish } from './enWindow';
import { installFakeShell, removeFakeShell } from '../../desktop/fakeShell';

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

  // Counts 0, 1, 2 and 5 in each language: English has a singular for 1 only; Turkish keeps the noun singular
  // after every number, and its rules still tell 1 apart where a text asks for it.
  const counted: Array<['tr' | 'en', string, Record<string, unknown>, string[]]> = [
    ['en', '+{n} Yıl', {}, ['+0 Years', '+1 Year', '+2 Years', '+5 Years']],
    ['en', '{n} gün kaldı', {}, ['0 days left', '1 day left', '2 days left', '5 days left']],
    ['en', '{days} günde {dur}', { dur: '3sa' }, ['3sa over 0 days', '3sa over 1 day', '3sa over 2 days', '3sa over 5 days']],
    ['tr', '+{n} Yıl', {}, ['+0 Yıl', '+1 Yıl', '+2 Yıl', '+5 Yıl']],
    ['tr', '{n, plural, =0 {hiç kayıt yok} one {tek kayıt} other {# kayıt}}', {}, ['hiç kayıt yok', 'tek kayıt', '2 kayıt', '5 kayıt']],
  ];
  it.each(counted)('chooses the %s form of %j by the count', (lang, text, extra, expected) => {
    applyLang(lang);
    expect([0, 1, 2, 5].map((n) => translate(text, { ...extra, n, days: n }))).toEqual(expected);
  });

  it('chooses each count of a text on its own and leaves a text without a count alone', () => {
    applyLang('en');
    expect(translate('{count} kayıt · {soon} yenileme yaklaşıyor · {total}/yıl', { count: 1, soon: 3, total: '$5' })).toBe(
      '1 record · 3 renewals coming up · $5/yr',
    );
    expect(translate('{count} kayıt · {soon} yenileme yaklaşıyor · {total}/yıl', { count: 12, soon: 1, total: '—' })).toBe(
      '12 records · 1 renewal coming up · —/yr',
    );
    // A missing count takes the general form and keeps its placeholder; a value is inserted literally.
    expect(translate('{n} gün kaldı', {})).toBe('{n} days left');
    expect(translate('+{n} Yıl', { n: '{x}#' })).toBe('+{x}# Years');
    // Malformed blocks stay text.
    expect(translate('{n, plural, one {a}', { n: 1 })).toBe('{n, plural, one {a}');
    expect(translate('{n, plural, one {a}}', { n: 1 })).toBe('{n, plural, one {a}}');
  });

  it('keeps the document language and the stored choice in step', () => {
    applyLang('en');
    expect(document.documentElement.lang).toBe('en');
    expect(localStorage.getItem('velora:lang')).toBe('en');
  });
});

describe('englishDictionary', () => {
  it('has no empty values and the same placeholders on both sides, and each text in one table', () => {
    // A plural block "{n, plural, …}" names its count once; "#" inside it is not a placeholder.
    const names = (s: string) => [...new Set([...s.matchAll(/\{(\w+)(?:\}|,\s*plural,)/g)].map((m) => m[1]))].sort();
    for (const [tr, en] of [...Object.entries(englishDictionary), ...Object.entries(windowEnglish)]) {
      expect(en, tr).not.toBe('');
      expect(names(en), tr).toEqual(names(tr));
    }
    expect(Object.keys(windowEnglish).filter((tr) => Object.hasOwn(englishDictionary, tr))).toEqual([]);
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

  it('tells the shell the shown language with its own texts at the start and at every switch', () => {
    const invoke = installFakeShell({ set_shell_language: null });
    try {
      render(
        <LanguageProvider>
          <Probe />
        </LanguageProvider>,
      );
      act(() => screen.getByRole('button').click());
      const told = invoke.mock.calls.filter(([cmd]) => cmd === 'set_shell_language').map(([, args]) => args);
      expect(told).toEqual([
        { lang: 'tr', texts: expect.objectContaining({ ok: 'Tamam', cancel: 'İptal', paste: 'Yapıştır' }) },
        {
          lang: 'en',
          texts: {
            ok: 'OK',
            cancel: 'Cancel',
            cut: 'Cut',
            copy: 'Copy',
            paste: 'Paste',
            pasteAsPlainText: 'Paste as plain text',
            delete: 'Delete',
            selectAll: 'Select all',
            save: 'Save',
            print: 'Print',
          },
        },
      ]);
    } finally {
      removeFakeShell();
    }
  });

  it.each<[string, () => unknown]>([
    ['useLanguage', useLanguage],
    ['useTranslate', useTranslate],
  ])('%s throws outside the provider', (_name, hook) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(hook)).toThrow('The language is used outside LanguageProvider');
  });
});
