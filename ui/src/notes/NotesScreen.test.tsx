import { act, fireEvent, screen, within } from '@testing-library/react';
import { applyLang } from '../frame/i18n/translate';
import { folder, note } from '../store/records/testFixtures';
import { NotesScreen } from './NotesScreen';
import { renderWithStore } from './testFixtures';

const pane = () => document.querySelector('.pane') as HTMLElement;
const rowOf = (id: string) => document.querySelector(`[data-note-id="${id}"]`) as HTMLElement;
const folderRow = (id: string) => document.querySelector(`[data-folder-id="${id}"]`) as HTMLElement;
const listed = () => [...document.querySelectorAll('.note-rows > *, .notes-empty')].map((el) => el.getAttribute('data-note-id') ?? el.textContent);
const viewRow = (name: string) => within(pane()).getByText(name, { selector: '.fi-name' }).closest('.folder-item') as HTMLElement;

function mount(notes = [note('a'), note('b')], folders = [folder('f1')]) {
  return renderWithStore(<NotesScreen />, notes, folders);
}

beforeEach(() => applyLang('tr'));

describe('the empty screen', () => {
  it.each([
    ['tr', ['Tüm notlar', 'Bu klasörde not yok.'], 'Bir not seç ya da yeni oluştur.'],
    ['en', ['All notes', 'No notes in this folder.'], 'Select a note or create a new one.'],
  ] as const)('shows the label, the empty text, zero counters and no tabs (%s)', (lang, list, editor) => {
    applyLang(lang);
    mount([], []);
    expect(listed()).toEqual(list);
    expect([...document.querySelectorAll('.fi-count')].map((c) => c.textContent)).toEqual(['0', '0', '0']);
    expect(document.querySelector('.tab-bar')).toBeNull();
    expect(document.querySelector('.editor-empty')).toHaveTextContent(editor);
  });
});

describe('groups, views and search', () => {
  const notes = [
    note('p', { pinned: true, folderId: 'f1', updated: 3 }),
    note('q', { pinned: true, folderId: 'f1', updated: 4 }),
    note('x', { archived: true, pinned: true }),
  ];

  it('shows the pinned group, then the label alone when every listed note is pinned', () => {
    mount(notes);
    fireEvent.click(folderRow('f1'));
    expect(listed()).toEqual(['Sabitlenmiş', 'q', 'p', 'f1']);
    fireEvent.click(viewRow('Arşiv'));
    expect(listed()).toEqual(['Arşiv', 'x']);
  });

  it('keeps the search across views and counts from all notes', () => {
    mount([note('Plan', { deleted: true }), note('Bütçe')]);
    fireEvent.change(screen.getByPlaceholderText('Notlarda ara…'), { target: { value: 'ZZZ' } });
    fireEvent.click(viewRow('Silinenler'));
    expect(listed()).toEqual(['Silinenler', 'Çöp kutusu boş.']);
    expect(within(viewRow('Silinenler')).getByText('1')).toBeInTheDocument();
    fireEvent.change(screen.getByPlaceholderText('Notlarda ara…'), { target: { value: 'PLAN' } });
    expect(listed()).toEqual(['Silinenler', 'Plan']);
  });

  it('adds a new note to the viewed folder, first in its group, open in a tab', () => {
    const { store } = mount([note('old', { folderId: 'f1' })]);
    fireEvent.click(folderRow('f1'));
    fireEvent.click(screen.getByRole('button', { name: 'Yeni not' }));
    const fresh = store.read().notes[0];
    expect(fresh.folderId).toBe('f1');
    expect(listed()).toEqual(['f1', fresh.id, 'old']);
    expect(store.read().activeNoteId).toBe(fresh.id);
    expect(document.querySelectorAll('.tab')).toHaveLength(2);
  });
});

describe('folders', () => {
  it.each([
    ['Enter adds one trimmed folder', (input: HTMLElement) => fireEvent.keyDown(input, { key: 'Enter' }), '  Müşteriler ', ['Müşteriler']],
    ['blur adds it too', (input: HTMLElement) => fireEvent.blur(input), 'Arşiv 2024', ['Arşiv 2024']],
    ['Escape adds nothing', (input: HTMLElement) => fireEvent.keyDown(input, { key: 'Escape' }), 'X', []],
    ['blanks add nothing', (input: HTMLElement) => fireEvent.keyDown(input, { key: 'Enter' }), '   ', []],
  ])('new folder row: %s', (_name, end, text, names) => {
    const { store } = mount([], []);
    fireEvent.click(screen.getByRole('button', { name: 'Klasör ekle' }));
    const input = screen.getByPlaceholderText('Klasör adı…');
    expect(input).toHaveFocus();
    fireEvent.change(input, { target: { value: text } });
    end(input);
    fireEvent.blur(input);
    expect(store.read().folders.map((f) => [f.name, f.parentId])).toEqual(names.map((n) => [n, null]));
    expect(screen.queryByPlaceholderText('Klasör adı…')).toBeNull();
  });

  it.each([
    ['Enter renames', 'Enter', 'Yeni ad', 'Yeni ad'],
    ['blanks keep the old name', 'Enter', '   ', 'f1'],
    ['Escape keeps the old name', 'Escape', 'Başka', 'f1'],
  ])('rename: %s', (_name, key, text, name) => {
    const { store } = mount();
    fireEvent.doubleClick(within(folderRow('f1')).getByText('f1'));
    const field = folderRow('f1').querySelector('.fi-rename') as HTMLInputElement;
    expect(field).toHaveFocus();
    fireEvent.change(field, { target: { value: text } });
    fireEvent.keyDown(field, { key });
    fireEvent.blur(field);
    expect(store.read().folders[0].name).toBe(name);
  });

  it('deletes a folder after its question: notes to the top, subfolders up, view back to all notes', () => {
    const notes = [note('in', { folderId: 'top' }), note('trashed', { folderId: 'top', deleted: true }), note('arch', { folderId: 'top', archived: true })];
    const { store } = mount(notes, [folder('top'), folder('child', 'top'), folder('grand', 'child')]);
    fireEvent.click(folderRow('top'));
    fireEvent.click(within(folderRow('top')).getByRole('button', { name: 'Klasörü sil' }));
    const dialog = screen.getByRole('dialog', { name: 'Klasörü sil' });
    expect(dialog).toHaveTextContent('top klasörü silinsin mi? İçindeki notlar “Tüm Notlar”a taşınır');
    expect(store.read().activeFolderId).toBe('top');
    fireEvent.click(within(dialog).getByRole('button', { name: 'Sil' }));
    const s = store.read();
    expect(s.folders.map((f) => [f.id, f.parentId])).toEqual([['child', null], ['grand', 'child']]);
    expect(s.notes.map((n) => n.folderId)).toEqual([null, null, null]);
    expect(s.activeFolderId).toBeNull();
    expect(folderRow('grand').style.paddingLeft).toBe('24px');
  });

  it('cancelling the folder question changes nothing', () => {
    const { store } = mount();
    fireEvent.click(within(folderRow('f1')).getByRole('button', { name: 'Klasörü sil' }));
    fireEvent.click(screen.getByRole('button', { name: 'İptal' }));
    expect(store.read().folders).toHaveLength(1);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('drag and drop', () => {
  // jsdom lays nothing out: the element under the pointer is named by the test.
  let under: Element | null = null;
  beforeEach(() => {
    document.elementFromPoint = () => under;
  });
  const moveTo = (el: Element | null, x = 50, y = 50) => {
    under = el;
    fireEvent.mouseMove(window, { clientX: x, clientY: y });
  };

  function dragFolder(id: string, target: Element | null) {
    fireEvent.mouseDown(folderRow(id), { button: 0, clientX: 10, clientY: 10 });
    moveTo(target, 10, 16);
    fireEvent.mouseUp(window);
    fireEvent.click(folderRow(id));
  }

  const tree = [folder('a'), folder('a1', 'a'), folder('b')];
  it.each([
    ['into another folder', 'b', 'a', 'a'],
    ['to the top level', 'a1', '__root__', null],
    ['into its own descendant: refused', 'a', 'a1', null],
    ['onto the trash: no target', 'b', '__trash__', null],
  ])('drops a folder %s', (_name, dragged, target, parent) => {
    const { store } = mount([], tree);
    dragFolder(dragged, folderRow(target));
    expect(store.read().folders.find((f) => f.id === dragged)!.parentId).toBe(parent);
    // The click that ends the drag does not change the view.
    expect(store.read().activeFolderId).toBeNull();
  });

  // A restored file with A under B under A, a folder under itself, and D below the loop.
  const looped = [folder('A', 'B'), folder('B', 'A'), folder('C', 'C'), folder('D', 'B')];
  const treeShown = () =>
    [...document.querySelectorAll<HTMLElement>('.folder-item[data-folder-id]')]
      .map((row) => `${row.getAttribute('data-folder-id')}:${row.style.paddingLeft}`)
      .filter((row) => !row.startsWith('__'));

  it('shows every folder of a restored loop, the loop broken where it closes', () => {
    const { store } = mount([note('a'), note('d', { folderId: 'D' })], []);
    act(() => store.ops.importData({ notes: [note('a'), note('d', { folderId: 'D' })], folders: looped }));
    expect(treeShown()).toEqual(['A:8px', 'B:24px', 'D:40px', 'C:8px']);
    fireEvent.click(folderRow('D'));
    expect(listed()).toContain('d');
  });

  it.each([
    ['a folder of the loop to the top level', 'B', '__root__', { A: null, B: null, C: null, D: 'B' }],
    ['a folder into one of the loop', 'C', 'D', { A: null, B: 'A', C: 'D', D: 'B' }],
    ['the loop\'s top into its own subtree as shown: refused', 'A', 'D', { A: null, B: 'A', C: null, D: 'B' }],
  ])('moves %s as the tree shows it', (_name, dragged, target, parents) => {
    const { store } = mount([], looped);
    dragFolder(dragged, folderRow(target));
    expect(Object.fromEntries(store.read().folders.map((f) => [f.id, f.parentId]))).toEqual(parents);
    expect(treeShown()).toHaveLength(4);
  });

  it('starts a folder drag only at 5 px, and a shorter press is a click', () => {
    const { store } = mount([], tree);
    fireEvent.mouseDown(folderRow('b'), { button: 0, clientX: 10, clientY: 10 });
    moveTo(folderRow('a'), 14, 14);
    expect(document.querySelector('.drag-ghost')).toBeNull();
    expect(folderRow('a')).not.toHaveClass('drop-over');
    moveTo(folderRow('a'), 15, 10);
    expect(document.querySelector('.drag-ghost')).toHaveTextContent('b');
    expect(document.querySelector('.drag-ghost')).toHaveStyle({ left: '27px', top: '18px' });
    expect(folderRow('a')).toHaveClass('drop-over');
    expect(folderRow('b')).toHaveClass('dragging');
    expect(document.body.style.userSelect).toBe('none');
    fireEvent.mouseUp(window);
    expect(document.body.style.userSelect).toBe('');
    expect(document.querySelector('.drag-ghost')).toBeNull();

    fireEvent.mouseDown(folderRow('b'), { button: 0, clientX: 10, clientY: 10 });
    moveTo(folderRow('a'), 14, 14);
    fireEvent.mouseUp(window);
    fireEvent.click(folderRow('b'));
    expect(store.read().activeFolderId).toBe('b');
  });

  it('moves a note into a folder or the top level, and reorders it before another note', () => {
    const { store } = mount([note('n1', { updated: 3 }), note('n2', { updated: 2 }), note('n3', { folderId: 'f1', updated: 1 })]);
    const grip = (id: string) => rowOf(id).querySelector('.ni-grip')!;
    fireEvent.mouseDown(grip('n1'), { button: 2, clientX: 5, clientY: 5 });
    expect(rowOf('n1')).toHaveClass('dragging');
    moveTo(folderRow('__trash__'));
    expect(folderRow('__trash__')).not.toHaveClass('drop-over');
    moveTo(rowOf('n1').querySelector('.ni-title'));
    expect(rowOf('n1')).not.toHaveClass('drop-over');
    moveTo(folderRow('f1').querySelector('.fi-name'));
    expect(folderRow('f1')).toHaveClass('drop-over');
    fireEvent.mouseUp(window);
    expect(store.read().notes[0].folderId).toBe('f1');

    fireEvent.mouseDown(grip('n3'), { button: 0 });
    moveTo(folderRow('__root__'));
    fireEvent.mouseUp(window);
    expect(store.read().notes[2].folderId).toBeNull();

    fireEvent.mouseDown(grip('n3'), { button: 0 });
    moveTo(rowOf('n1'));
    expect(rowOf('n1')).toHaveClass('drop-over');
    fireEvent.mouseUp(window);
    expect(store.read().notes.map((n) => n.id)).toEqual(['n3', 'n1', 'n2']);
    // The list follows `updated`, not the store order.
    expect(listed()).toEqual(['Tüm notlar', 'n1', 'n2', 'n3']);
  });

  it('lets the click that ends a note drag over its own row open nothing', async () => {
    const { store } = mount([note('n1'), note('n2')]);
    fireEvent.mouseDown(rowOf('n2').querySelector('.ni-grip')!, { button: 0 });
    moveTo(rowOf('n2'));
    fireEvent.mouseUp(window);
    fireEvent.click(rowOf('n2'));
    expect(store.read().activeNoteId).toBe('n1');
    await act(() => new Promise((done) => setTimeout(done, 0)));
    fireEvent.click(rowOf('n2'));
    expect(store.read().activeNoteId).toBe('n2');
  });
});

describe('selection and bulk actions', () => {
  const notes = [note('a', { updated: 4 }), note('b', { updated: 3 }), note('c', { updated: 2 }), note('d', { updated: 1 })];

  it('selects with Ctrl and Shift without opening, and a plain click opens', () => {
    const { store } = mount(notes, []);
    fireEvent.click(rowOf('b'), { ctrlKey: true });
    fireEvent.click(rowOf('d'), { shiftKey: true });
    expect(['a', 'b', 'c', 'd'].map((id) => rowOf(id).classList.contains('selected'))).toEqual([false, true, true, true]);
    expect(within(pane()).getByText('3 seçili')).toBeInTheDocument();
    expect(store.read().activeNoteId).toBe('a');
    fireEvent.click(rowOf('c'));
    expect(document.querySelector('.note-selbar')).toBeNull();
    expect(store.read().activeNoteId).toBe('c');
    expect(store.read().tabs).toEqual(['a', 'c']);
  });

  it('moves the selection to a folder through its dialog', () => {
    const { store } = mount(notes, [folder('f1'), folder('orphan', 'gone')]);
    fireEvent.click(rowOf('a'), { metaKey: true });
    fireEvent.click(rowOf('c'), { ctrlKey: true });
    fireEvent.click(screen.getByRole('button', { name: 'Klasöre taşı' }));
    const dialog = screen.getByRole('dialog', { name: 'Klasöre taşı' });
    expect(dialog).toHaveTextContent('2 not seçili. Hangi klasöre taşınsın?');
    expect(within(dialog).getAllByRole('button').map((b) => b.textContent)).toEqual(['', 'Tüm Notlar (kök)', 'f1', 'orphan']);
    fireEvent.click(within(dialog).getByRole('button', { name: 'f1' }));
    expect(store.read().notes.map((n) => n.folderId)).toEqual(['f1', null, 'f1', null]);
    expect(store.read().notes.map((n) => n.updated)).toEqual([4, 3, 2, 1]);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.querySelector('.note-selbar')).toBeNull();
  });

  it('trashes the selection after a question, also notes no longer listed', async () => {
    const { store } = mount(notes, []);
    fireEvent.click(rowOf('a'), { ctrlKey: true });
    fireEvent.click(rowOf('b'), { ctrlKey: true });
    fireEvent.click(viewRow('Arşiv'));
    fireEvent.click(within(pane()).getByRole('button', { name: 'Çöp kutusuna at' }));
    const dialog = screen.getByRole('dialog', { name: 'Notları sil' });
    expect(dialog).toHaveTextContent('2 not çöp kutusuna taşınsın mı?');
    await act(async () => fireEvent.click(within(dialog).getByRole('button', { name: 'Sil' })));
    expect(store.read().notes.filter((n) => n.deleted).map((n) => n.id)).toEqual(['a', 'b']);
    expect(store.read().tabs).toEqual([]);
    expect(store.read().activeNoteId).toBeNull();
    expect(document.querySelector('.note-selbar')).toBeNull();
  });

  it.each([
    [1, '1 note selected. Move to which folder?', 'Move 1 note to the trash?'],
    [2, '2 notes selected. Move to which folder?', 'Move 2 notes to the trash?'],
  ])('counts %i selected note(s) in English questions', (count, moveText, trashText) => {
    applyLang('en');
    mount(notes, [folder('f1')]);
    for (const id of ['a', 'b'].slice(0, count)) fireEvent.click(rowOf(id), { ctrlKey: true });
    fireEvent.click(screen.getByRole('button', { name: 'Move to folder' }));
    expect(screen.getByRole('dialog', { name: 'Move to folder' })).toHaveTextContent(moveText);
    fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
    fireEvent.click(within(pane()).getByRole('button', { name: 'Move to trash' }));
    expect(screen.getByRole('dialog', { name: 'Delete notes' })).toHaveTextContent(trashText);
  });

  it('cancelling the bulk question keeps notes and selection', async () => {
    const { store } = mount(notes, []);
    fireEvent.click(rowOf('a'), { ctrlKey: true });
    fireEvent.click(within(pane()).getByRole('button', { name: 'Çöp kutusuna at' }));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'İptal' })));
    expect(store.read().notes.some((n) => n.deleted)).toBe(false);
    expect(within(pane()).getByText('1 seçili')).toBeInTheDocument();
  });
});

describe('tabs', () => {
  it('activates a tab, closes one to its left neighbour, and draws none for a missing note', () => {
    const { store } = mount([note('a'), note('b', { locked: true }), note('c', { color: '#ef5f52', title: '' })], []);
    act(() => {
      store.ops.openNote('b');
      store.ops.openNote('c');
      store.ops.openNote('gone');
      store.ops.openNote('c');
    });
    const tabs = () => [...document.querySelectorAll('.tab')];
    expect(tabs().map((t) => t.textContent)).toEqual(['a', 'b', 'Başlıksız']);
    expect(tabs()[2]).toHaveClass('active');
    expect(tabs()[2].querySelector('.tab-t')).toHaveStyle({ color: '#ef5f52' });
    fireEvent.click(within(tabs()[2] as HTMLElement).getByRole('button', { name: 'Sekmeyi kapat' }));
    expect(store.read().activeNoteId).toBe('b');
    fireEvent.click(tabs()[0]);
    expect(store.read().activeNoteId).toBe('a');
    fireEvent.click(within(tabs()[0] as HTMLElement).getByRole('button', { name: 'Sekmeyi kapat' }));
    expect(store.read().activeNoteId).toBe('b');
  });
});
