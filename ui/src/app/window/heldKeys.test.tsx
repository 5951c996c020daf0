import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { installFakeShell, removeFakeShell } from '../../desktop/fakeShell';
import { LanguageProvider } from '../../frame/i18n/LanguageProvider';
import { applyLang } from '../../frame/i18n/translate';
import { ConfirmProvider } from '../../frame/ui/ConfirmProvider';
import { StoreProvider, useStoreOps, useStoreReader, type StoreView } from '../../store/StoreProvider';
import { note } from '../../store/records/testFixtures';
import { EarlyKeys } from '../earlyKeys';
import { AppWindow } from './AppWindow';

// Records in the data folder alone, whose backup file is read only when `release` is called: the window says the
// records are opening until then.
function slowFolder() {
  let release = () => {};
  const text = JSON.stringify({ notes: [note('eski', { title: 'Eski not', updated: 1 })] });
  const read = new Promise<string>((resolve) => (release = () => resolve(text)));
  installFakeShell({
    set_shell_language: null,
    'plugin:fs|read_text_file': ({ path }: { path: string }) => {
      if (path === 'data-backup.json') return read;
      throw `cannot read ${path}: No such file or directory`;
    },
    'plugin:fs|write_text_file': null,
    'plugin:fs|rename': null,
    'plugin:fs|remove': null,
    'plugin:fs|mkdir': null,
    'plugin:fs|read_dir': [],
  });
  return () => release();
}

function Reader({ into }: { into: { read?: () => StoreView; open?: () => void } }) {
  into.read = useStoreReader();
  into.open = useStoreOps().openRecords;
  return null;
}

// One keydown per key, as the window receives them with no field focused.
function press(keys: readonly string[]) {
  for (const key of keys) {
    if (key === 'ctrl+n') fireEvent.keyDown(window, { key: 'n', ctrlKey: true });
    else fireEvent.keyDown(window, { key });
  }
}
const typed = (text: string) => [...text];

beforeEach(() => applyLang('tr'));
afterEach(removeFakeShell);

describe('keys typed after Ctrl+N while the records open', () => {
  it.each<[string, string[], { title: string; body: string }[]]>([
    ['a word goes to the title', ['ctrl+n', ...typed('Toplantı')], [{ title: 'Toplantı', body: '' }]],
    [
      'Backspace takes back, Enter starts the body',
      ['ctrl+n', ...typed('Plann'), 'Backspace', 'Enter', ...typed('<b>1</b>'), 'Enter', ...typed('iş'), 'Tab', 'ArrowLeft'],
      [{ title: 'Plan', body: '<p>&lt;b&gt;1&lt;/b&gt;</p><p>iş</p>' }],
    ],
    [
      'each Ctrl+N gets what was typed after it',
      ['ctrl+n', ...typed('Bir'), 'ctrl+n', ...typed('İki')],
      [
        { title: 'Bir', body: '' },
        { title: 'İki', body: '' },
      ],
    ],
  ])('%s, in order, once they are open', async (_name, keys, made) => {
    const release = slowFolder();
    const store: { read?: () => StoreView } = {};
    render(
      <LanguageProvider>
        <StoreProvider>
          <ConfirmProvider>
            <Reader into={store} />
            <AppWindow theme="dark" onToggle={() => {}} />
          </ConfirmProvider>
        </StoreProvider>
      </LanguageProvider>,
    );
    await screen.findByText('Kayıtlar açılıyor…');
    press(keys);
    await act(async () => release());
    await waitFor(() => expect(store.read!().opening).toBe(false));
    const { notes, tabs, activeNoteId } = store.read!();
    const fresh = tabs.slice(-made.length).map((id) => notes.find((n) => n.id === id));
    expect(fresh.map((n) => ({ title: n?.title, body: n?.body }))).toEqual(made);
    expect(notes.find((n) => n.id === 'eski')?.title).toBe('Eski not');
    expect(activeNoteId).toBe(tabs.at(-1));
    // The open note's title field shows it, ready for the next key.
    const field = await screen.findByDisplayValue(made.at(-1)!.title);
    expect(document.activeElement).toBe(field);
  });

  it('holds nothing without a Ctrl+N, nor after the records are open', async () => {
    const release = slowFolder();
    const store: { read?: () => StoreView } = {};
    render(
      <LanguageProvider>
        <StoreProvider>
          <ConfirmProvider>
            <Reader into={store} />
            <AppWindow theme="dark" onToggle={() => {}} />
          </ConfirmProvider>
        </StoreProvider>
      </LanguageProvider>,
    );
    await screen.findByText('Kayıtlar açılıyor…');
    press(typed('boş'));
    await act(async () => release());
    await waitFor(() => expect(store.read!().opening).toBe(false));
    press(['ctrl+n', ...typed('sonra')]);
    const newest = store.read!().notes.find((n) => n.id === store.read!().activeNoteId);
    expect([newest?.title, store.read!().notes.length]).toEqual(['', 2]);
  });

  // The window is a file of its own: after the unlock it may still be loading when the keys come.
  it.each([
    ['still opening', false],
    ['already open', true],
  ])('keys pressed before the window listens reach it, records %s', async (_name, openFirst) => {
    const release = slowFolder();
    const early = new EarlyKeys();
    const store: { read?: () => StoreView; open?: () => void } = {};
    const tree = (withWindow: boolean) => (
      <LanguageProvider>
        <StoreProvider>
          <ConfirmProvider>
            <Reader into={store} />
            {withWindow && <AppWindow theme="dark" onToggle={() => {}} takeEarlyKeys={() => early.take()} />}
          </ConfirmProvider>
        </StoreProvider>
      </LanguageProvider>
    );
    const { rerender } = render(tree(false));
    if (openFirst) {
      act(() => store.open!());
      await act(async () => release());
      await waitFor(() => expect(store.read!().opening).toBe(false));
    }
    early.listen();
    press(['ctrl+n', ...typed('Erken'), 'Enter', ...typed('gövde')]);
    rerender(tree(true));
    await act(async () => release());
    await waitFor(() => expect(store.read!().opening).toBe(false));
    await waitFor(() => expect(store.read!().notes).toHaveLength(2));
    const { notes, activeNoteId } = store.read!();
    const fresh = notes.find((n) => n.id === activeNoteId);
    expect({ title: fresh?.title, body: fresh?.body }).toEqual({ title: 'Erken', body: '<p>gövde</p>' });
    // Caught once: a key after the window listens is the window's alone.
    press(['ctrl+n']);
    expect(store.read!().notes).toHaveLength(3);
  });
});
