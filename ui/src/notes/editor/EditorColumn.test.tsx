import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { vi } from 'vitest';
import { applyLang } from '../../frame/i18n/translate';
import { editorOf, mockNote, mountEditor, resetStore, store } from './testEditor';

vi.mock('./editorStore', async () => {
  const { store: shared } = await import('./testStore');
  return { useEditorStore: () => shared };
});

beforeEach(() => {
  applyLang('tr');
  resetStore();
});

const bodyDom = () => document.querySelector('.tiptap') as HTMLElement;

describe('title field', () => {
  it('stores every edit untrimmed and moves to the end of the body on Enter', async () => {
    const note = mockNote('n1', { title: 'Plan', body: '<p>first</p><p>last</p>' });
    const { editor } = mountEditor(note);
    const title = screen.getByPlaceholderText('Başlıksız');
    fireEvent.change(title, { target: { value: 'Plan ' } });
    expect(store.updateNote).toHaveBeenCalledWith('n1', { title: 'Plan ' });
    await userEvent.type(title, '{Enter}');
    await waitFor(() => expect(document.activeElement).toBe(bodyDom()));
    expect(editor().state.selection.from).toBe(editor().state.doc.content.size - 1);
  });

  it('takes the focus only for a note without title and body', () => {
    mountEditor(mockNote('new', { title: '', body: '' }));
    expect(document.activeElement).toBe(screen.getByPlaceholderText('Başlıksız'));
  });

  it('opens a note whose members are of the wrong kind as empty values', () => {
    const broken = { ...mockNote('b'), title: 5, body: null, tags: 'x' } as unknown as Parameters<typeof mountEditor>[0];
    mountEditor(broken, { initialBody: null as unknown as string });
    expect(screen.getByPlaceholderText('Başlıksız')).toHaveValue('');
    expect(screen.queryAllByRole('button', { name: /^#/ })).toHaveLength(0);
    expect(bodyDom().querySelector('p.is-editor-empty')).toHaveAttribute('data-placeholder', 'Not yazmaya başla…');
  });
});

describe('tags', () => {
  it.each([
    { typed: '#design', tags: [], after: ['design'] },
    { typed: '  design  ', tags: [], after: ['design'] },
    { typed: '##x', tags: [], after: ['#x'] },
    { typed: 'Design', tags: ['design'], after: ['design', 'Design'] },
    { typed: 'design', tags: ['design'], after: null },
    { typed: '   ', tags: [], after: null },
  ])('committing "$typed" to $tags', async ({ typed, tags, after }) => {
    mountEditor(mockNote('n1', { tags }));
    await userEvent.click(screen.getByRole('button', { name: '+ etiket' }));
    const field = screen.getByPlaceholderText('etiket');
    expect(field).toHaveFocus();
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.keyDown(field, { key: 'Enter' });
    if (after) expect(store.updateNote).toHaveBeenCalledWith('n1', { tags: after });
    else expect(store.updateNote).not.toHaveBeenCalled();
    expect(screen.queryByPlaceholderText('etiket')).toBeNull();
  });

  it('removes every equal entry on a chip click; Escape and an empty blur add nothing; a blur with text commits', async () => {
    mountEditor(mockNote('n1', { tags: ['a', 'b', 'a'] }));
    await userEvent.click(screen.getAllByRole('button', { name: /# b/ })[0]);
    expect(store.updateNote).toHaveBeenLastCalledWith('n1', { tags: ['a', 'a'] });

    const open = () => userEvent.click(screen.getByRole('button', { name: '+ etiket' }));
    await open();
    fireEvent.change(screen.getByPlaceholderText('etiket'), { target: { value: 'typed' } });
    fireEvent.keyDown(screen.getByPlaceholderText('etiket'), { key: 'Escape' });
    await open();
    fireEvent.blur(screen.getByPlaceholderText('etiket'));
    expect(store.updateNote).toHaveBeenCalledTimes(1);
    await open();
    fireEvent.change(screen.getByPlaceholderText('etiket'), { target: { value: 'late' } });
    fireEvent.blur(screen.getByPlaceholderText('etiket'));
    expect(store.updateNote).toHaveBeenLastCalledWith('n1', { tags: ['a', 'b', 'a', 'late'] });
  });
});

describe('hand-over of the body', () => {
  it.each([
    ['a table last', '<table><tr><td><p>a</p></td></tr></table>'],
    ['a heading last', '<h2>Head</h2>'],
    ['a callout last', '<div data-callout="tip"><p>x</p></div>'],
    ['markup the editor drops', '<p><font color="red">old</font></p><section>kept text</section>'],
  ])('opening a body with %s hands nothing over, even after focus and selection', async (_name, body) => {
    const mounted = mountEditor(mockNote('n1', { body }));
    await waitFor(() => expect(mounted.editor().state.doc.lastChild?.type.name).toBe('paragraph'));
    act(() => {
      mounted.editor().commands.focus('end');
      mounted.editor().commands.selectAll();
      mounted.editor().commands.setTextSelection(1);
    });
    expect(mounted.props.onBody).not.toHaveBeenCalled();
    expect(store.updateNote).not.toHaveBeenCalled();
  });

  it('hands every change over as the whole body, to the callback received last', async () => {
    const first = vi.fn();
    const mounted = mountEditor(mockNote('n1', { body: '<p>ab</p>' }), { onBody: first });
    act(() => void mounted.editor().chain().setTextSelection(3).insertContent('c').run());
    expect(first).toHaveBeenLastCalledWith('<p>abc</p>');
    const second = vi.fn();
    mounted.rerender({ onBody: second });
    act(() => void mounted.editor().commands.insertContent('d'));
    expect(second).toHaveBeenCalledWith('<p>abcd</p>');
    expect(first).toHaveBeenCalledTimes(1);
  });

  it('reloads a raised ext without handing it back, and keeps the document of a locked note', () => {
    const note = mockNote('n1', { body: '<p>old</p>', ext: 1 });
    const mounted = mountEditor(note);
    mounted.rerender({ note: { ...note, body: '<p>merged</p>', ext: 2 } });
    expect(mounted.editor().getHTML()).toBe('<p>merged</p>');
    expect(mounted.props.onBody).not.toHaveBeenCalled();
    act(() => void mounted.editor().chain().focus('end').insertContent('!').run());
    expect(mounted.props.onBody).toHaveBeenLastCalledWith('<p>merged!</p>');

    const locked = mockNote('n2', { body: '', locked: true, ext: 1 });
    const open = mountEditor(locked, { initialBody: '<p>plain</p>' });
    open.rerender({ note: { ...locked, ext: 2 } });
    expect(open.editor().getHTML()).toBe('<p>plain</p>');
  });
});

describe('a body replaced from outside', () => {
  it('shows a restored body at once, hands back only later edits, and keeps the document of a locked note', () => {
    const note = mockNote('n1', { body: '<p>before</p>' });
    const mounted = mountEditor(note);
    act(() => void mounted.editor().chain().focus('end').insertContent(' typed').run());
    expect(mounted.props.onBody).toHaveBeenLastCalledWith('<p>before typed</p>');
    mounted.rerender({ note: { ...note, body: '<p>before typed</p>' } });
    mounted.rerender({ note: { ...note, body: '<p>restored</p>' } });
    expect(mounted.editor().getHTML()).toBe('<p>restored</p>');
    expect(mounted.props.onBody).toHaveBeenCalledTimes(1);
    act(() => void mounted.editor().chain().focus('end').insertContent('!').run());
    expect(mounted.props.onBody).toHaveBeenLastCalledWith('<p>restored!</p>');

    const locked = mockNote('n2', { body: '', locked: true });
    const open = mountEditor(locked, { initialBody: '<p>plain</p>' });
    open.rerender({ note: { ...locked, body: '<p>other</p>' } });
    expect(open.editor().getHTML()).toBe('<p>plain</p>');
  });
});

describe('images', () => {
  const png = (name: string) => new File([new Uint8Array([137, 80, 78, 71])], name, { type: 'image/png' });
  const images = () => Array.from(bodyDom().querySelectorAll('img')).map((img) => img.getAttribute('src'));

  it('inserts the picked file as a data URL and clears the chooser', async () => {
    mountEditor(mockNote('n1', { body: '<p>x</p>' }));
    const chooser = document.querySelector('input[type="file"]') as HTMLInputElement;
    const click = vi.spyOn(chooser, 'click');
    await userEvent.click(screen.getByRole('button', { name: 'Blok ekle' }));
    await userEvent.click(screen.getByRole('button', { name: /Görsel/ }));
    expect(click).toHaveBeenCalled();
    await userEvent.upload(chooser, png('a.png'));
    await waitFor(() => expect(images()).toEqual(['data:image/png;base64,iVBORw==']));
    expect(chooser.value).toBe('');
  });

  it('takes image files from a drop or a paste, and leaves other content to the engine', async () => {
    const mounted = mountEditor(mockNote('n1', { body: '<p>x</p>' }));
    const view = mounted.editor().view;
    const fileList = (files: File[]) => Object.assign(files, { item: (i: number) => files[i] }) as unknown as FileList;
    const drop = (files: File[]) => {
      const event = Object.assign(new Event('drop', { cancelable: true }), { dataTransfer: { files: fileList(files) } });
      return view.someProp('handleDrop', (f) => f(view, event as unknown as DragEvent, view.state.doc.slice(0), false));
    };
    const paste = (files: File[]) => {
      const event = Object.assign(new Event('paste', { cancelable: true }), { clipboardData: { files: fileList(files), getData: () => '' } });
      return view.someProp('handlePaste', (f) => f(view, event as unknown as ClipboardEvent, view.state.doc.slice(0)));
    };
    expect(drop([new File(['t'], 'a.txt', { type: 'text/plain' })])).toBeFalsy();
    expect(paste([])).toBeFalsy();
    expect(drop([png('1.png'), png('2.png')])).toBe(true);
    await waitFor(() => expect(images()).toHaveLength(2));
    expect(paste([png('3.png')])).toBe(true);
    await waitFor(() => expect(images()).toHaveLength(3));
    expect(mounted.props.onBody).toHaveBeenCalledTimes(3);
  });

  it('skips an image whose read ends after the editor is gone', async () => {
    const mounted = mountEditor(mockNote('n1', { body: '<p>x</p>' }));
    const view = mounted.editor().view;
    let finish: (buffer: ArrayBuffer) => void = () => {};
    const slow = png('slow.png');
    slow.arrayBuffer = () => new Promise((resolve) => (finish = resolve));
    const event = Object.assign(new Event('drop', { cancelable: true }), { dataTransfer: { files: [slow] } });
    view.someProp('handleDrop', (f) => f(view, event as unknown as DragEvent, view.state.doc.slice(0), false));
    mounted.editor().destroy();
    await act(async () => finish(new ArrayBuffer(1)));
    expect(mounted.props.onBody).not.toHaveBeenCalled();
  });
});

describe('links between notes', () => {
  it('picks the first hit with Enter, a domain with a click, and stays open when nothing matches', async () => {
    resetStore(
      [mockNote('n1', { title: 'Open' }), mockNote('n2', { title: 'Alpha' }), mockNote('n3', { title: 'Alphabet' })],
      [{ ...(await import('../../store/records/testFixtures')).domain(1, { name: 'alpha.com' }) }],
    );
    const mounted = mountEditor(store.notes[0]);
    const pickerButton = screen.getByRole('button', { name: 'İlişkili not ekle' });
    await userEvent.click(pickerButton);
    const field = screen.getByPlaceholderText('Not veya domain ara…');
    expect(field).toHaveFocus();
    const list = document.querySelector('.link-list') as HTMLElement;
    expect(within(list).getAllByRole('button').map((b) => b.textContent?.trim())).toEqual(['Alpha', 'Alphabet', 'alpha.com']);
    await userEvent.type(field, 'zzz{Enter}');
    expect(screen.getByText('Eşleşme yok.')).toBeInTheDocument();
    await userEvent.clear(field);
    await userEvent.type(field, 'alpha{Enter}');
    expect(screen.queryByPlaceholderText('Not veya domain ara…')).toBeNull();
    expect(mounted.editor().getText()).toBe('[[Alpha]]');

    await userEvent.click(pickerButton);
    await userEvent.click(screen.getByRole('button', { name: 'alpha.com' }));
    expect(mounted.editor().getText()).toBe('[[Alpha]] [[alpha.com]]');
    // The engine hands the focus back to the text a frame after a pick; a picker opened before that loses its
    // field's focus to it, and Escape would go to the text.
    await waitFor(() => expect(mounted.editor().view.dom).toHaveFocus());
    await userEvent.click(pickerButton);
    await waitFor(() => expect(screen.getByPlaceholderText('Not veya domain ara…')).toHaveFocus());
    await userEvent.keyboard('{Escape}');
    expect(screen.queryByPlaceholderText('Not veya domain ara…')).toBeNull();
  });

  it('marks [[title]] runs and follows a click on one with a title', () => {
    mountEditor(mockNote('n1', { body: '<p>[[ Alpha ]] and [[ ]] and <strong>[[Be</strong>ta]]</p>' }));
    const marks = Array.from(bodyDom().querySelectorAll('.wikilink-inline'));
    expect(marks.map((m) => [m.textContent, m.getAttribute('data-wl')])).toEqual([
      ['[[ Alpha ]]', 'Alpha'],
      ['[[ ]]', ''],
    ]);
    const view = editorOf().view;
    const click = (target: Element) =>
      view.someProp('handleClick', (f) => f(view, 1, { target } as unknown as MouseEvent));
    expect(click(marks[0])).toBe(true);
    expect(click(marks[1])).toBeFalsy();
    expect(store.openNoteByTitle).toHaveBeenCalledTimes(1);
    expect(store.openNoteByTitle).toHaveBeenCalledWith('Alpha');
  });

  it('shows the panel with cards, the badge and the links leaving the current body', async () => {
    const open = mockNote('a', { title: 'R&D', body: '<p>to [[Plan]] and [[Plan]]</p>' });
    resetStore([
      open,
      mockNote('b', { title: '', body: '<p>[[r&amp;d]]</p>' }),
      mockNote('c', { title: 'Locked one', body: '<p>[[R&amp;D]]</p>', locked: true }),
      mockNote('d', { title: 'Gone', body: '<p>[[R&amp;D]]</p>', deleted: true }),
    ]);
    const mounted = mountEditor(open, { showLinks: true });
    expect(document.querySelector('.tb-badge')).toHaveTextContent('2');
    const cards = Array.from(document.querySelectorAll('.bl-card'));
    expect(cards.map((c) => c.textContent)).toEqual(['Başlıksız', 'Locked one']);
    expect(cards[1].querySelector('svg')).not.toBeNull();
    await userEvent.click(cards[1]);
    expect(store.openNoteByTitle).toHaveBeenLastCalledWith('Locked one');

    expect(Array.from(document.querySelectorAll('.out-links .wikilink')).map((b) => b.textContent)).toEqual(['Plan']);
    act(() => void mounted.editor().chain().focus('end').insertContent(' [[Next]]').run());
    expect(Array.from(document.querySelectorAll('.out-links .wikilink')).map((b) => b.textContent)).toEqual(['Plan', 'Next']);
    await userEvent.click(screen.getByRole('button', { name: 'İlişkili notlar' }));
    expect(mounted.props.onToggleLinks).toHaveBeenCalled();
  });
});

describe('toolbar and find bar', () => {
  it('labels the lock by the note state and hands lock and trash to the host', async () => {
    const mounted = mountEditor(mockNote('n1', { locked: true }));
    await userEvent.click(screen.getByRole('button', { name: 'Kilidi kaldır' }));
    await userEvent.click(screen.getByRole('button', { name: 'Çöp kutusuna at' }));
    expect(mounted.props.onLock).toHaveBeenCalledTimes(1);
    expect(mounted.props.onDelete).toHaveBeenCalledTimes(1);
    mounted.rerender({ note: { ...mounted.props.note, locked: false } });
    expect(screen.getByRole('button', { name: 'Kilitle' })).not.toHaveClass('on');
  });

  it('shows the table tools only inside a table and deletes the whole table', async () => {
    const mounted = mountEditor(mockNote('n1', { body: '<p>x</p>' }));
    expect(document.querySelector('.table-tools')).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: 'Tablo' }));
    expect(mounted.editor().getHTML()).toContain('<th');
    expect(document.querySelector('.table-tools')).not.toBeNull();
    await userEvent.click(screen.getByRole('button', { name: '− Satır' }));
    let rows = 0;
    mounted.editor().state.doc.descendants((node) => {
      if (node.type.name === 'table') rows = node.childCount;
    });
    expect(rows).toBe(2);
    await userEvent.click(screen.getByRole('button', { name: 'Tabloyu sil' }));
    expect(mounted.editor().getHTML()).not.toContain('<table');
  });

  it('marks the current font size and removes it with the default item', async () => {
    const mounted = mountEditor(mockNote('n1', { body: '<p><span style="font-size: 18px">big</span> plain</p>' }));
    const marked = () => document.querySelector('.size-menu .block-item.on')?.textContent;
    act(() => void mounted.editor().commands.setTextSelection({ from: 1, to: 4 }));
    await userEvent.click(screen.getByRole('button', { name: 'Yazı boyutu' }));
    expect(marked()).toBe('18px');
    await userEvent.click(screen.getByRole('button', { name: 'Varsayılan' }));
    expect(mounted.editor().getHTML()).toBe('<p>big plain</p>');
    await userEvent.click(screen.getByRole('button', { name: 'Yazı boyutu' }));
    expect(marked()).toBe('Varsayılan');
  });

  it.each([
    { stored: 'without a closing semicolon', body: '<p><span style="font-size: 18px">big</span> plain</p>' },
    { stored: 'with a closing semicolon, as bodies were once written', body: '<p><span style="font-size: 18px;">big</span> plain</p>' },
  ])('stores a font size as "font-size: 18px", from the size menu and from a body $stored', async ({ body }) => {
    const mounted = mountEditor(mockNote('n1', { body }));
    act(() => void mounted.editor().commands.setTextSelection({ from: 5, to: 10 }));
    await userEvent.click(screen.getByRole('button', { name: 'Yazı boyutu' }));
    await userEvent.click(screen.getByRole('button', { name: '24px' }));
    expect(mounted.props.onBody).toHaveBeenLastCalledWith(
      '<p><span style="font-size: 18px">big</span> <span style="font-size: 24px">plain</span></p>',
    );
  });

  it('opens the find bar with Ctrl+F, steps with Enter, and keeps its text after Escape', async () => {
    const mounted = mountEditor(mockNote('n1', { body: '<p>Ilık İstanbul, ılık istanbul</p>' }));
    fireEvent.keyDown(window, { key: 'F', ctrlKey: true });
    const field = screen.getByPlaceholderText('Notta ara…');
    expect(field).toHaveFocus();
    fireEvent.change(field, { target: { value: 'İSTANBUL' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    const selected = () => {
      const { from, to } = mounted.editor().state.selection;
      return [from, mounted.editor().state.doc.textBetween(from, to)];
    };
    expect(selected()).toEqual([6, 'İstanbul']);
    await userEvent.click(screen.getByRole('button', { name: 'Sonraki' }));
    expect(selected()).toEqual([21, 'istanbul']);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByPlaceholderText('Notta ara…')).toBeNull();
    fireEvent.keyDown(window, { key: 'f', metaKey: true });
    const again = screen.getByPlaceholderText('Notta ara…') as HTMLInputElement;
    expect([again.value, again.selectionStart, again.selectionEnd]).toEqual(['İSTANBUL', 0, 8]);
  });
});
