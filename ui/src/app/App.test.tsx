import { act, fireEvent, render, screen } from '@testing-library/react';
import { App } from './App';
import { installFakeShell, removeFakeShell } from '../desktop/fakeShell';
import { windowEnglish } from '../frame/i18n/enWindow';
import { addWindowEnglish, applyLang } from '../frame/i18n/translate';
import { note } from '../store/records/testFixtures';
// The window's file loads lazily; loaded here too, so that preparing it on a busy machine does not eat a test's wait.
import './window/AppWindow';

const root = document.documentElement;

beforeEach(() => {
  applyLang('tr');
  root.removeAttribute('data-theme');
  root.removeAttribute('data-bg');
});
afterEach(() => {
  removeFakeShell();
  vi.useRealTimers();
});

describe('root', () => {
  it('goes from first run through the lock into the window', async () => {
    render(<App />);
    fireEvent.change(screen.getByLabelText('Yeni parola'), { target: { value: 'velora-test' } });
    fireEvent.change(screen.getByLabelText('Parola tekrar'), { target: { value: 'velora-test' } });
    fireEvent.click(screen.getByRole('button', { name: /Parolayı Kaydet/ }));
    const field = await screen.findByLabelText('Parola');
    expect(screen.getByText('Devam etmek için parolanı gir')).toBeInTheDocument();
    fireEvent.change(field, { target: { value: 'velora-test' } });
    fireEvent.submit(field);
    expect(await screen.findByRole('navigation')).toHaveClass('rail');
    expect(document.querySelector('.statusbar')).toHaveTextContent('Yerel · kayıtlı');
  });

  // The window's words come with the window's file: the first run's screen and the lock screen need none of them.
  it('shows the first run and the lock screen in English before the window\'s words are there', async () => {
    applyLang('en');
    addWindowEnglish({});
    try {
      // No Turkish letter anywhere on these screens, whose texts are all the app's own.
      const turkishShown = () => document.body.textContent?.match(/[^ ]*[çğıöşüÇĞİÖŞÜ][^ ]*/g) ?? [];
      render(<App />);
      expect(await screen.findByText('Set your master password')).toBeInTheDocument();
      expect(turkishShown()).toEqual([]);
      fireEvent.change(screen.getByLabelText('New password'), { target: { value: 'velora-test' } });
      fireEvent.change(screen.getByLabelText('Repeat password'), { target: { value: 'velora-test' } });
      fireEvent.click(screen.getByRole('button', { name: /Save password/ }));
      expect(await screen.findByText('Enter your password to continue')).toBeInTheDocument();
      expect(screen.getByRole('button', { name: /Unlock/ })).toBeInTheDocument();
      expect(turkishShown()).toEqual([]);
    } finally {
      addWindowEnglish(windowEnglish);
    }
  });

  it('applies the stored theme and palette at start and toggles the theme from the window', async () => {
    localStorage.setItem('velora:theme', 'light');
    localStorage.setItem('velora:bg', 'yesil-koyu');
    // Open at once through the fingerprint so the window is there.
    installFakeShell({ 'plugin:biometric|is_available': true, biometric_auth: true });
    localStorage.setItem('velora:lock', 'x'.repeat(44));
    render(<App />);
    expect(root.dataset.theme).toBe('light');
    expect(root.getAttribute('data-bg')).toBe('yesil-koyu');
    fireEvent.click(await screen.findByRole('button', { name: 'Tema değiştir' }));
    expect(root.dataset.theme).toBe('dark');
    expect(localStorage.getItem('velora:theme')).toBe('dark');
  });

  it('reads and saves the stored records only once the lock screen has been up for 1 s', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
    localStorage.setItem('velora:lock', 'x'.repeat(44));
    const records = { notes: [note('a', { title: 'Kayıtlı not' })], folders: [], domains: [], finance: [], bookmarks: [], vault: [], work: [] };
    localStorage.setItem('velora:v1', JSON.stringify(records));
    installFakeShell({
      'plugin:biometric|is_available': false,
      'plugin:fs|mkdir': null,
      'plugin:fs|write_text_file': null,
      'plugin:fs|read_text_file': () => Promise.reject('No such file or directory'),
    });
    const parse = vi.spyOn(JSON, 'parse');
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    const recordWrites = () => setItem.mock.calls.filter(([key]) => key.startsWith('velora:v1')).length;
    const recordsParsed = () => parse.mock.calls.some(([text]) => String(text).includes('Kayıtlı not'));
    render(<App />);
    act(() => vi.advanceTimersByTime(999));
    expect(screen.getByText('Devam etmek için parolanı gir')).toBeInTheDocument();
    expect([recordWrites(), recordsParsed()]).toEqual([0, false]);
    // The data folder's read then ends in a few promise turns.
    await act(async () => vi.advanceTimersByTimeAsync(1_000));
    expect(recordsParsed()).toBe(true);
    expect(recordWrites()).toBeGreaterThan(0);
    expect(screen.getByText('Devam etmek için parolanı gir')).toBeInTheDocument();
  });

  it('checks for updates 3 s after start and then every 6 hours, silently, also while locked', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
    localStorage.setItem('velora:lock', 'x'.repeat(44));
    const invoke = installFakeShell({ 'plugin:updater|check': null, biometric_auth: false });
    const checks = () => invoke.mock.calls.filter(([cmd]) => cmd === 'plugin:updater|check').length;
    const view = render(<App />);
    act(() => vi.advanceTimersByTime(2_999));
    expect(checks()).toBe(0);
    act(() => vi.advanceTimersByTime(1));
    expect(checks()).toBe(1);
    act(() => vi.advanceTimersByTime(21_596_999));
    expect(checks()).toBe(1);
    act(() => vi.advanceTimersByTime(1));
    expect(checks()).toBe(2);
    expect(screen.getByText('Devam etmek için parolanı gir')).toBeInTheDocument();
    await act(async () => {});
    expect(invoke.mock.calls.some(([cmd]) => cmd === 'plugin:dialog|message')).toBe(false);
    view.unmount();
    act(() => vi.advanceTimersByTime(43_200_000));
    expect(checks()).toBe(2);
  });

  it('tells that the window could not be loaded instead of leaving the app blank', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.resetModules();
    vi.doMock('./window/AppWindow', () => {
      throw new Error('failed to fetch the window');
    });
    try {
      const fresh = await import('./App');
      (await import('../frame/i18n/translate')).applyLang('tr');
      installFakeShell({ 'plugin:biometric|is_available': true, biometric_auth: true });
      localStorage.setItem('velora:lock', 'x'.repeat(44));
      render(<fresh.App />);
      expect(await screen.findByRole('alert')).toHaveTextContent('Uygulama penceresi açılamadı.');
    } finally {
      vi.doUnmock('./window/AppWindow');
    }
  });
});
