import { act, fireEvent, screen, within } from '@testing-library/react';
import { applyLang } from '../frame/i18n/translate';
import { folder, note } from '../store/records/testFixtures';
import type { Note } from '../store/types';
import { NotesScreen } from './NotesScreen';
import { renderWithStore } from './testFixtures';

const rowOf = (id: string) => document.querySelector(`[data-note-id="${id}"]`) as HTMLElement;
const menu = () => screen.getByRole('menu');
const menuItems = () => [...menu().querySelectorAll('.ctx-item, .ctx-sep, .ctx-colors')].map((el) =>
  el.classList.contains('ctx-item') ? `${el.textContent}${el.classList.contains('danger') ? '!' : ''}${(el as HTMLButtonElement).disabled ? '~' : ''}` : el.className,
);
const openMenu = (id: string, x = 100, y = 100) => fireEvent.contextMenu(rowOf(id), { clientX: x, clientY: y });
const pick = (label: string) => fireEvent.click(within(menu()).getByRole('button', { name: label }));
const find = (notes: Note[], id: string) => notes.find((n) => n.id === id)!;

function mount(notes: Note[], folders = [folder('f1')]) {
  return renderWithStore(<NotesScreen />, notes, folders);
}

beforeEach(() => applyLang('tr'));

describe('the note menu', () => {
  it.each([
    ['tr', note('n', {}), ['Sabitle', 'Hatırlatıcı kur', 'Arşivle', 'Kopyala', 'ctx-sep', 'ctx-colors', 'ctx-sep', 'Markdown indir', 'HTML indir', 'ctx-sep', 'Çöp kutusuna at!']],
    ['tr', note('n', { pinned: true, reminder: '2030-01-01T00:00:00.000Z', archived: true, locked: true }), ['Sabitlemeyi kaldır', 'Hatırlatıcıyı düzenle', 'Arşivden çıkar', 'Kopyala', 'ctx-sep', 'ctx-colors', 'ctx-sep', 'Markdown indir~', 'HTML indir~', 'ctx-sep', 'Çöp kutusuna at!']],
    ['tr', note('n', { deleted: true }), ['Geri al', 'Kalıcı sil!']],
    ['en', note('n', {}), ['Pin', 'Set reminder', 'Archive', 'Copy', 'ctx-sep', 'ctx-colors', 'ctx-sep', 'Download Markdown', 'Download HTML', 'ctx-sep', 'Move to trash!']],
  ])('lists its items in order (%s, %#)', (lang, n, items) => {
    applyLang(lang as 'tr' | 'en');
    const { store } = mount([n]);
    if (n.deleted) fireEvent.click(document.querySelector('[data-folder-id="__trash__"]')!);
    if (n.archived) fireEvent.click(screen.getByText(lang === 'tr' ? 'Arşiv' : 'Archive', { selector: '.fi-name' }));
    const before = store.read();
    openMenu('n');
    expect(menuItems()).toEqual(items);
    // Opening the menu changes neither the selection nor the active note.
    expect(store.read().activeNoteId).toBe(before.activeNoteId);
    expect(document.querySelector('.sel-count')?.textContent ?? '').not.toMatch(/seçili|selected/);
  });

  it('places itself inside the window near the lower right corner', () => {
    mount([note('n')]);
    openMenu('n', window.innerWidth - 5, window.innerHeight - 5);
    expect(menu()).toHaveStyle({ left: `${window.innerWidth - 210}px`, top: `${window.innerHeight - 260}px` });
  });

  it('closes on a click or right-click of its backdrop', () => {
    mount([note('n')]);
    openMenu('n');
    fireEvent.click(document.querySelector('.ctx-backdrop')!);
    expect(screen.queryByRole('menu')).toBeNull();
    openMenu('n');
    fireEvent.contextMenu(document.querySelector('.ctx-backdrop')!);
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it('pins without touching the time, colours with it, and closes after each action', () => {
    const { store } = mount([note('n', { updated: 5 }), note('m', { updated: 9 })]);
    openMenu('n');
    pick('Sabitle');
    expect(screen.queryByRole('menu')).toBeNull();
    expect(find(store.read().notes, 'n')).toMatchObject({ pinned: true, updated: 5 });
    openMenu('n');
    const swatches = within(menu()).getAllByRole('button').filter((b) => b.classList.contains('ctx-color'));
    expect(swatches.map((b) => b.getAttribute('aria-label'))).toEqual(['Renk yok', 'Renk #ef5f52', 'Renk #f0a92c', 'Renk #f5d445', 'Renk #0f9d63', 'Renk #5a9bf0', 'Renk #b184e0']);
    expect(swatches[0]).toHaveClass('on');
    pick('Renk #5a9bf0');
    expect(find(store.read().notes, 'n').color).toBe('#5a9bf0');
    expect(find(store.read().notes, 'n').updated).toBeGreaterThan(9);
    expect(rowOf('n').querySelector('.ni-title')).toHaveStyle({ color: '#5a9bf0' });
    openMenu('n');
    expect(within(menu()).getByRole('button', { name: 'Renk #5a9bf0' })).toHaveClass('on');
    pick('Renk yok');
    expect(find(store.read().notes, 'n').color).toBeNull();
  });

  it('copies a note right after its source, unpinned, without opening it', () => {
    const { store } = mount([note('n', { title: '', pinned: true, archived: false, reminder: '2030-01-01T00:00:00.000Z' }), note('m')]);
    openMenu('n');
    pick('Kopyala');
    const [source, copy, other] = store.read().notes;
    expect([source.id, other.id]).toEqual(['n', 'm']);
    expect(copy).toMatchObject({ title: 'Başlıksız (kopya)', pinned: false, reminder: '2030-01-01T00:00:00.000Z' });
    expect(store.read().tabs).toEqual(['n']);
  });

  it('archives the active note: its tab closes and no note is active', () => {
    const { store } = mount([note('n'), note('m')]);
    act(() => store.ops.openNote('m'));
    act(() => store.ops.openNote('n'));
    openMenu('n');
    pick('Arşivle');
    expect(store.read()).toMatchObject({ activeNoteId: null, tabs: ['m'] });
    expect(find(store.read().notes, 'n').archived).toBe(true);
    expect(document.querySelector('.editor-empty')).toBeInTheDocument();
  });
});

describe('trash life', () => {
  it('asks before moving to the trash, then restores into the folder, or the top level when the folder is gone', () => {
    const { store } = mount([note('n', { title: 'Plan', folderId: 'f1' }), note('k', { folderId: 'f1' })]);
    openMenu('n');
    pick('Çöp kutusuna at');
    const dialog = screen.getByRole('dialog', { name: 'Notu sil' });
    expect(dialog).toHaveTextContent("Plan çöp kutusuna taşınsın mı? Silinenler'den geri alabilirsin.");
    fireEvent.click(within(dialog).getByRole('button', { name: 'Sil' }));
    expect(find(store.read().notes, 'n')).toMatchObject({ deleted: true, folderId: 'f1' });
    expect(find(store.read().notes, 'n').deletedAt).toEqual(expect.any(Number));
    expect(store.read().activeNoteId).toBeNull();

    fireEvent.click(document.querySelector('[data-folder-id="__trash__"]')!);
    fireEvent.click(within(rowOf('n')).getByRole('button', { name: 'Geri al' }));
    expect(find(store.read().notes, 'n')).toMatchObject({ deleted: false, deletedAt: null, folderId: 'f1' });

    act(() => store.ops.deleteNote('n'));
    act(() => store.ops.deleteFolder('f1'));
    openMenu('n');
    pick('Geri al');
    expect(find(store.read().notes, 'n')).toMatchObject({ deleted: false, folderId: null });
  });

  it('purges from a trash row at once, and from the menu only after its question', () => {
    const { store } = mount([note('a', { deleted: true, title: '' }), note('b', { deleted: true })]);
    fireEvent.click(document.querySelector('[data-folder-id="__trash__"]')!);
    fireEvent.click(within(rowOf('b')).getByRole('button', { name: 'Kalıcı sil' }));
    expect(store.read().notes.map((n) => n.id)).toEqual(['a']);
    openMenu('a');
    pick('Kalıcı sil');
    const dialog = screen.getByRole('dialog', { name: 'Kalıcı sil' });
    expect(dialog).toHaveTextContent('Başlıksız kalıcı olarak silinsin mi? Bu işlem geri alınamaz.');
    fireEvent.click(within(dialog).getByRole('button', { name: 'İptal' }));
    expect(store.read().notes).toHaveLength(1);
    openMenu('a');
    pick('Kalıcı sil');
    fireEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Sil' }));
    expect(store.read().notes).toHaveLength(0);
  });

  it.each([
    ['tr', 'Çöpü boşalt', 'Çöp kutusundaki 3 not kalıcı olarak silinsin mi? Geri alınamaz.', '3 not çöpte', 'Çöp kutusu boş.'],
    ['en', 'Empty trash', 'Delete the 3 notes in the trash permanently? This cannot be undone.', '3 notes in trash', 'Trash is empty.'],
  ] as const)('empties the trash after its question (%s)', async (lang, button, question, bar, empty) => {
    applyLang(lang);
    const { store } = mount([note('a', { deleted: true }), note('b', { deleted: true, archived: true }), note('c', { deleted: true }), note('keep')]);
    expect(screen.queryByRole('button', { name: button })).toBeNull();
    fireEvent.click(document.querySelector('[data-folder-id="__trash__"]')!);
    expect(document.querySelector('.note-selbar')).toHaveTextContent(bar);
    fireEvent.click(screen.getByRole('button', { name: button }));
    await act(async () => fireEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: lang === 'tr' ? 'İptal' : 'Cancel' })));
    expect(store.read().notes).toHaveLength(4);
    fireEvent.click(screen.getByRole('button', { name: button }));
    const dialog = screen.getByRole('dialog', { name: button });
    expect(dialog).toHaveTextContent(question);
    await act(async () => fireEvent.click(within(dialog).getByRole('button', { name: lang === 'tr' ? 'Sil' : 'Delete' })));
    expect(store.read().notes.map((n) => n.id)).toEqual(['keep']);
    expect(document.querySelector('.note-selbar')).toBeNull();
    expect(document.querySelector('.notes-empty')).toHaveTextContent(empty);
  });

  it('opens the delete question from the editor for the open note', async () => {
    const { store } = mount([note('n', { title: 'Açık' })]);
    // The editor loads as its own chunk.
    const trash = await within(document.querySelector('.main-editor') as HTMLElement).findByRole('button', { name: 'Çöp kutusuna at' }, { timeout: 10000 });
    fireEvent.click(trash);
    fireEvent.click(within(screen.getByRole('dialog', { name: 'Notu sil' })).getByRole('button', { name: 'Sil' }));
    expect(store.read().notes[0].deleted).toBe(true);
  });
});

describe('the reminder dialog', () => {
  // Node reads TZ again whenever it changes.
  beforeEach(() => {
    vi.stubEnv('TZ', 'Europe/Istanbul');
  });
  afterEach(() => {
    vi.unstubAllEnvs();
  });
  const parts = () => [...screen.getByRole('group').querySelectorAll<HTMLInputElement>('input.df-part')];
  const shown = () => parts().map((p) => p.value);
  // A whole moment arrives in the first part as a paste would bring it; "" empties every part.
  const typeMoment = (text: string) => {
    if (text === '') for (const part of parts()) fireEvent.change(part, { target: { value: '' } });
    else fireEvent.change(parts()[0], { target: { value: text } });
  };

  it('shows the stored moment in local time, sets a new one and removes it', () => {
    const { store } = mount([note('n', { title: 'Fatura', reminder: '2025-01-31T08:30:00.000Z' })]);
    openMenu('n');
    pick('Hatırlatıcıyı düzenle');
    const dialog = screen.getByRole('dialog', { name: 'Hatırlatıcı' });
    expect(dialog).toHaveTextContent('"Fatura" için tarih ve saat seç. Zamanı gelince bildirim alırsın.');
    expect(shown()).toEqual(['31', '01', '2025', '11', '30']);
    expect(parts()[0]).toHaveFocus();
    typeMoment('2025-02-01T09:05');
    fireEvent.click(screen.getByRole('button', { name: 'Kur' }));
    expect(store.read().notes[0].reminder).toBe('2025-02-01T06:05:00.000Z');
    expect(rowOf('n').querySelector('.ni-rem')).toBeInTheDocument();

    openMenu('n');
    pick('Hatırlatıcıyı düzenle');
    fireEvent.click(screen.getByRole('button', { name: 'Kaldır' }));
    expect(store.read().notes[0].reminder).toBeNull();
    expect(rowOf('n').querySelector('.ni-rem')).toBeNull();
  });

  it.each([
    ['Kur with an empty field keeps the reminder', '2025-01-31T08:30:00.000Z', 'Kur', '', '2025-01-31T08:30:00.000Z'],
    ['İptal changes nothing', '2025-01-31T08:30:00.000Z', 'İptal', '2026-01-01T10:00', '2025-01-31T08:30:00.000Z'],
    ['an unreadable stored reminder opens empty', 'Invalid', 'Kur', null, 'Invalid'],
  ])('%s', (_name, stored, button, typed, after) => {
    const { store } = mount([note('n', { reminder: stored })]);
    openMenu('n');
    pick('Hatırlatıcıyı düzenle');
    if (typed === null) expect(shown()).toEqual(['', '', '', '', '']);
    else typeMoment(typed);
    fireEvent.click(screen.getByRole('button', { name: button }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(store.read().notes[0].reminder).toBe(after);
  });

  it.each([
    ['tr', 'Hatırlatıcı kur', 'Kur', 'Tarih ve saat eksik ya da geçersiz. Örnek: 31.01.2025 09:30'],
    ['en', 'Set reminder', 'Set', 'The date and time are incomplete or not valid. Example: 31.01.2025 09:30'],
  ])('keeps the dialog open on "Kur" with the hour alone, saying so at the field (%s)', (lang, item, button, text) => {
    applyLang(lang as 'tr' | 'en');
    const { store } = mount([note('n')]);
    openMenu('n');
    pick(item);
    const hour = parts()[3];
    fireEvent.focus(hour);
    fireEvent.keyDown(hour, { key: '0' });
    fireEvent.keyDown(hour, { key: '9' });
    expect(shown()).toEqual(['', '', '', '09', '']);
    fireEvent.blur(hour);
    fireEvent.click(screen.getByRole('button', { name: button }));
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(screen.getByRole('alert')).toHaveTextContent(text);
    expect(store.read().notes[0].reminder).toBeNull();
    // Finishing the moment lets it through.
    typeMoment('2030-05-06T09:00');
    fireEvent.click(screen.getByRole('button', { name: button }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(store.read().notes[0].reminder).toBe(new Date(2030, 4, 6, 9, 0).toISOString());
  });

  it('offers no "Kaldır" for a note without a reminder, and names an untitled note', () => {
    mount([note('n', { title: '' })]);
    openMenu('n');
    pick('Hatırlatıcı kur');
    expect(screen.queryByRole('button', { name: 'Kaldır' })).toBeNull();
    expect(screen.getByRole('dialog')).toHaveTextContent('"Başlıksız" için');
  });
});
