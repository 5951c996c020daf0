import { fireEvent, render, screen } from '@testing-library/react';
import { LanguageProvider } from '../../frame/i18n/LanguageProvider';
import { applyLang } from '../../frame/i18n/translate';
import { BackgroundPicker } from './BackgroundPicker';
import { backgroundThemes } from './backgroundThemes';
import { applyTheme, restoreBackground, storedTheme } from './theme';

const root = document.documentElement;

beforeEach(() => {
  applyLang('tr');
  root.removeAttribute('data-bg');
  root.removeAttribute('data-theme');
});

function openMenu() {
  render(<BackgroundPicker />, { wrapper: LanguageProvider });
  fireEvent.click(document.querySelector('.bg-btn')!);
}

describe('theme', () => {
  it.each([
    ['light', 'light'],
    ['Light', 'dark'],
    ['dark', 'dark'],
    [null, 'dark'],
  ])('stored %j starts %s', (stored, theme) => {
    if (stored !== null) localStorage.setItem('velora:theme', stored);
    expect(storedTheme()).toBe(theme);
  });

  it('sets the attribute and stores the theme, keeping the visible change when the write fails', () => {
    applyTheme('light');
    expect(root.dataset.theme).toBe('light');
    expect(localStorage.getItem('velora:theme')).toBe('light');
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('refused');
    });
    applyTheme('dark');
    expect(root.dataset.theme).toBe('dark');
    expect(localStorage.getItem('velora:theme')).toBe('light');
  });

  it.each([
    ['mavi-koyu', 'mavi-koyu'],
    ['komur', null],
    ['', null],
    ['no-such-palette', 'no-such-palette'],
  ])('restores the stored palette %j as data-bg %j', (stored, attribute) => {
    localStorage.setItem('velora:bg', stored);
    restoreBackground();
    expect(root.getAttribute('data-bg')).toBe(attribute);
  });
});

describe('background picker', () => {
  it('lists 26 palettes under the nine groups in order, marking the current one', () => {
    localStorage.setItem('velora:bg', 'bordo-acik');
    openMenu();
    expect(backgroundThemes).toHaveLength(26);
    expect([...document.querySelectorAll('.bg-group-h')].map((h) => h.textContent)).toEqual([
      'Gri Tonları', 'Antrasit', 'Mavi', 'Mor', 'Yeşil', 'Turkuaz', 'Kahve', 'Bordo', 'Zeytin',
    ]);
    expect(screen.getAllByRole('menuitemradio')).toHaveLength(26);
    const current = screen.getByRole('menuitemradio', { checked: true });
    expect(current).toHaveClass('on');
    expect(current.closest('.bg-group')!.querySelector('.bg-group-h')).toHaveTextContent('Bordo');
  });

  it('sets and stores a chosen palette and removes the attribute for komur', () => {
    openMenu();
    fireEvent.click(screen.getByRole('menuitemradio', { name: 'Lacivert' }));
    expect(root.getAttribute('data-bg')).toBe('mavi-orta');
    expect(localStorage.getItem('velora:bg')).toBe('mavi-orta');
    expect(screen.queryByRole('menu')).toBeNull();
    const dot = document.querySelector('.bg-btn .bg-dot') as HTMLElement;
    expect(dot.style.background).toBe('rgb(16, 20, 34)');

    fireEvent.click(screen.getByRole('button', { name: /Tema/ }));
    fireEvent.click(screen.getByRole('menuitemradio', { name: 'Kömür' }));
    expect(root.hasAttribute('data-bg')).toBe(false);
    expect(localStorage.getItem('velora:bg')).toBe('komur');
  });

  it("shows komur's swatch and marks nothing for an unknown stored id", () => {
    localStorage.setItem('velora:bg', 'no-such-palette');
    openMenu();
    expect((document.querySelector('.bg-btn .bg-dot') as HTMLElement).style.background).toBe('rgb(28, 29, 32)');
    expect(screen.queryByRole('menuitemradio', { checked: true })).toBeNull();
  });

  it('closes on a click on the covering layer and translates its labels', () => {
    applyLang('en');
    openMenu();
    expect(screen.getByText('Anthracite')).toBeInTheDocument();
    fireEvent.click(document.querySelector('.bg-cover')!);
    expect(screen.queryByRole('menu')).toBeNull();
  });
});
