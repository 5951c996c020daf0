import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { LanguageProvider } from '../../frame/i18n/LanguageProvider';
import { applyLang } from '../../frame/i18n/translate';
import { AppWindow } from './AppWindow';
import { addNoteSpy, FakeStoreProvider, type FakeStoreState } from './fakeStore';
// The work screen's file loads lazily; loaded here too, so that preparing it on a busy machine does not eat a wait.
import '../../work/WorkScreen';

vi.mock('../../store/StoreProvider', () => import('./fakeStore'));
// The notes screen and its reminder service have their own tests; here they only take their places.
vi.mock('../../notes/NotesScreen', () => ({
  NotesScreen: () => (
    <div className="sec-head">
      <div className="h">Notlar</div>
    </div>
  ),
}));
vi.mock('../../notes/NoteReminderService', () => ({ NoteReminderService: () => null }));
// The links screen's file cannot be loaded, as when a chunk of the build is missing.
vi.mock('../../links/LinksScreen', () => {
  throw new Error('failed to fetch the links screen');
});

function mount(initial?: Partial<FakeStoreState>, theme: 'dark' | 'light' = 'dark') {
  const onToggle = vi.fn();
  const view = render(
    <FakeStoreProvider initial={initial}>
      <AppWindow theme={theme} onToggle={onToggle} />
    </FakeStoreProvider>,
    { wrapper: LanguageProvider },
  );
  return { onToggle, ...view };
}

const rail = () => document.querySelector('.rail') as HTMLElement;
const heading = () => document.querySelector('.sec-head .h')?.textContent;
const focusOn = () => document.documentElement.classList.contains('focus-mode');

beforeEach(() => {
  applyLang('tr');
  addNoteSpy.mockClear();
});

describe('navigation', () => {
  it('switches screens from the rail and marks the current one', async () => {
    mount();
    expect(heading()).toBe('Notlar');
    fireEvent.click(within(rail()).getByRole('button', { name: 'Mesai' }));
    // The work screen's file loads on its first visit.
    await waitFor(() => expect(heading()).toBe('Mesai'));
    expect(within(rail()).getByRole('button', { name: 'Mesai' })).toHaveClass('active');
    expect(within(rail()).getByRole('button', { name: 'Notlar' })).not.toHaveClass('active');
    expect(within(rail()).getByRole('button', { name: 'Ayarlar' })).not.toHaveClass('active');
  });

  it('keeps the window usable when a screen cannot be loaded', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    mount({ screen: 'bookmarks' });
    expect(await screen.findByText('Bu ekran açılamadı.')).toBeInTheDocument();
    expect(heading()).toBe('Bağlantılar');
    fireEvent.click(within(rail()).getByRole('button', { name: 'Notlar' }));
    expect(heading()).toBe('Notlar');
    expect(screen.queryByText('Bu ekran açılamadı.')).toBeNull();
  });

  it('shows the notes screen for an unknown id', () => {
    mount({ screen: 'nowhere' });
    expect(heading()).toBe('Notlar');
  });

  it('asks again on every entry to a protected screen, also straight from the other one', () => {
    localStorage.setItem('velora:lock', 'x'.repeat(44));
    mount({ screen: 'finance' });
    expect(screen.getByText('Gelir – Gider')).toBeInTheDocument();
    expect(screen.getByText('Finans kayıtları parola korumalı.')).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText('Parola'), { target: { value: 'typed' } });
    fireEvent.click(within(rail()).getByRole('button', { name: 'Şifre Kasası' }));
    expect(screen.getByText('Kasa parola korumalı.')).toBeInTheDocument();
    expect(screen.getByLabelText('Parola')).toHaveValue('');
  });
});

describe('renewal badge and status bar', () => {
  it('counts the domains due within 30 days on the domain button only', () => {
    const soon = new Date(Date.now() + 5 * 86_400_000).toISOString().slice(0, 10);
    const far = new Date(Date.now() + 90 * 86_400_000).toISOString().slice(0, 10);
    mount({ domains: [{ id: 1, domainDate: soon }, { id: 2, mailDate: '2020-01-01' }, { id: 3, hostingDate: far }] });
    const badges = document.querySelectorAll('.rail-badge');
    expect(badges).toHaveLength(1);
    expect(badges[0]).toHaveTextContent('2');
    expect(badges[0].closest('button')).toHaveAccessibleName('Domain');
  });

  it('draws no badge when nothing is due', () => {
    mount({ domains: [{ id: 1 }] });
    expect(document.querySelector('.rail-badge')).toBeNull();
  });

  it('counts notes outside the trash and all domains', () => {
    mount({
      notes: [
        { id: 'a', deleted: false },
        { id: 'b', deleted: true },
        { id: 'c', deleted: false },
      ],
      domains: [{ id: 1 }],
    });
    const bar = document.querySelector('.statusbar') as HTMLElement;
    expect(within(bar).getByText('2 not')).toBeInTheDocument();
    expect(within(bar).getByText('1 domain')).toBeInTheDocument();
    expect(within(bar).getByText('Velora CRM')).toBeInTheDocument();
  });

  it.each([
    ['saved', 'Yerel · kayıtlı', 'Local · saved'],
    ['folder-only', 'Veri klasöründe kayıtlı', 'Saved in the data folder'],
    ['backup-stale', 'Yerel · kayıtlı · yedek dosya yazılamadı', 'Local · saved · backup file could not be written'],
    ['backup-only', 'Yerel kayıt başarısız · yedek dosyaya yazıldı', 'Local save failed · written to the backup file'],
    ['failed', 'Kaydedilemedi', 'Not saved'],
    ['unsaved', 'Değişiklikler kaydedilemiyor', 'Changes cannot be saved'],
  ] as const)('tells the outcome of the last save: %s', (saveStatus, turkish, english) => {
    const { unmount } = mount({ saveStatus });
    expect(screen.getByText(turkish)).toBeInTheDocument();
    unmount();
    applyLang('en');
    mount({ saveStatus });
    expect(screen.getByText(english)).toBeInTheDocument();
  });

  it('says so in the main area, with what to do, when the data folder cannot be read', () => {
    const { unmount } = mount({ opening: true, unreadable: true, notes: [] });
    expect([screen.getByRole('alert').textContent, heading()]).toEqual([expect.stringContaining('izinlerini denetleyin'), undefined]);
    unmount();
    applyLang('en');
    mount({ opening: true, unreadable: true });
    expect(screen.getByRole('alert').textContent).toContain('start the app again');
  });

  it('shows that the records are opening, and no screen, until they are read', () => {
    const { unmount } = mount({ opening: true, notes: [] });
    expect([screen.getByRole('status').textContent, heading()]).toEqual(['Kayıtlar açılıyor…', undefined]);
    unmount();
    applyLang('en');
    mount({ opening: true });
    expect(screen.getByRole('status').textContent).toBe('Opening records…');
  });

  it('names the backup file that this start set aside', () => {
    const { unmount } = mount({ setAsideFile: 'data-backup-unusable-1.json' });
    expect(screen.getByText('Yedek dosyası okunamadı, kenara alındı: data-backup-unusable-1.json')).toBeInTheDocument();
    unmount();
    applyLang('en');
    mount({ setAsideFile: 'data-backup-unusable-1.json' });
    expect(screen.getByText('The backup file could not be read and was set aside: data-backup-unusable-1.json')).toBeInTheDocument();
  });
});

describe('shortcuts and focus mode', () => {
  it.each([
    ['Command+N', { key: 'n', metaKey: true }],
    ['Control+N', { key: 'n', ctrlKey: true }],
    ['Command+Shift+N', { key: 'N', metaKey: true, shiftKey: true }],
  ])('%s creates a note on the notes screen, also while typing in a field', (_name, keys) => {
    mount({ screen: 'work' });
    const input = document.createElement('input');
    document.body.appendChild(input);
    input.focus();
    const event = new KeyboardEvent('keydown', { ...keys, bubbles: true, cancelable: true });
    act(() => {
      input.dispatchEvent(event);
    });
    expect(event.defaultPrevented).toBe(true);
    expect(addNoteSpy).toHaveBeenCalledTimes(1);
    expect(heading()).toBe('Notlar');
    input.remove();
  });

  it('toggles focus mode with Command+. and the button, and leaves it with Escape or the exit button', () => {
    mount();
    const focusButton = screen.getByRole('button', { name: 'Odak modu' });
    fireEvent.keyDown(window, { key: '.', metaKey: true });
    expect(focusOn()).toBe(true);
    expect(focusButton).toHaveClass('on');
    fireEvent.keyDown(window, { key: '.', ctrlKey: true });
    expect(focusOn()).toBe(false);

    fireEvent.click(focusButton);
    expect(focusOn()).toBe(true);
    const escape = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    act(() => {
      window.dispatchEvent(escape);
    });
    expect(focusOn()).toBe(false);
    expect(escape.defaultPrevented).toBe(false);

    fireEvent.click(focusButton);
    fireEvent.click(screen.getByRole('button', { name: /Odaktan çık/ }));
    expect(focusOn()).toBe(false);
  });

  it('focuses the search field with Command+K and passes other keys through', () => {
    mount();
    const search = screen.getByRole('textbox', { name: 'Her şeyde ara…' });
    fireEvent.keyDown(window, { key: 'k', metaKey: true });
    expect(search).toHaveFocus();
    const other = new KeyboardEvent('keydown', { key: 'x', ctrlKey: true, bubbles: true, cancelable: true });
    window.dispatchEvent(other);
    expect(other.defaultPrevented).toBe(false);
  });

  it('starts with focus mode off after a remount and clears it when unmounted', () => {
    const first = mount();
    fireEvent.keyDown(window, { key: '.', metaKey: true });
    first.unmount();
    expect(focusOn()).toBe(false);
    mount();
    expect(focusOn()).toBe(false);
    expect(screen.queryByRole('button', { name: /Odaktan çık/ })).toBeNull();
  });
});

describe('title bar', () => {
  it('offers the palette only in the dark theme and names the other theme on its toggle', () => {
    const dark = mount();
    expect(screen.getByRole('button', { name: /Tema$/ })).toBeInTheDocument();
    const toggle = screen.getByRole('button', { name: 'Tema değiştir' });
    expect(toggle).toHaveAttribute('data-tooltip', 'Açık tema');
    fireEvent.click(toggle);
    expect(dark.onToggle).toHaveBeenCalledTimes(1);
    dark.unmount();
    mount({}, 'light');
    expect(screen.queryByRole('button', { name: /Tema$/ })).toBeNull();
    expect(screen.getByRole('button', { name: 'Tema değiştir' })).toHaveAttribute('data-tooltip', 'Koyu tema');
  });
});
