import { act, render } from '@testing-library/react';
import { commandsOf, installFakeShell, removeFakeShell } from '../desktop/fakeShell';
import { LanguageProvider } from '../frame/i18n/LanguageProvider';
import { emptyData, storeKey } from '../store/saving/persistence';
import { saveSettings } from '../store/records/settings';
import { StoreProvider, useStoreOps, useStoreReader, type StoreOperations } from '../store/StoreProvider';
import type { StoreView } from '../store/StoreProvider';
import { loadSeen } from './seenList';
import { note } from '../store/records/testFixtures';
import { InboxService } from './InboxService';

// The shell's file service as the bridge meets it: an empty inbox, no backup file, and every write recorded with the
// moment it was asked for.
function fakeShellFiles() {
  const writes: { path: string; data: string; at: number }[] = [];
  const invoke = installFakeShell({
    'plugin:fs|write_text_file': ({ path, data }: { path: string; data: string }) => void writes.push({ path, data, at: Date.now() }),
    'plugin:fs|rename': null,
    'plugin:fs|mkdir': null,
    'plugin:fs|remove': null,
    'plugin:fs|read_dir': [],
    'plugin:fs|read_text_file': ({ path }: { path: string }) => {
      throw `cannot read ${path}: No such file or directory`;
    },
  });
  const shareWrites = () => writes.filter((w) => w.path === 'paylasim.json.tmp');
  return { invoke, shareWrites };
}

function Ops({ into }: { into: { ops?: StoreOperations; read?: () => StoreView } }) {
  into.ops = useStoreOps();
  into.read = useStoreReader();
  return null;
}

// A data folder that refuses every write that is not empty while `full` is set, as a full disk does, with the
// inbox's files listed and dated as the shell's file service gives them.
function fillingFolder() {
  const files = new Map<string, string>();
  const times = new Map<string, number>();
  const folder = { files, times, full: false };
  installFakeShell({
    'plugin:fs|write_text_file': ({ path, data }: { path: string; data: string }) => {
      if (folder.full && data !== '') throw `cannot write ${path}: No space left on device`;
      files.set(path, data);
      return null;
    },
    'plugin:fs|rename': ({ oldPath, newPath }: { oldPath: string; newPath: string }) => {
      files.set(newPath, files.get(oldPath) ?? '');
      files.delete(oldPath);
      return null;
    },
    'plugin:fs|mkdir': null,
    'plugin:fs|remove': ({ path }: { path: string }) => void files.delete(path),
    'plugin:fs|read_dir': ({ path }: { path: string }) =>
      [...files.keys()]
        .filter((name) => name.startsWith(`${path}/`))
        .map((name) => ({ name: name.slice(path.length + 1), isFile: true, isDirectory: false, isSymlink: false })),
    'plugin:fs|stat': ({ path }: { path: string }) => ({ isFile: true, size: files.get(path)?.length ?? 0, mtime: times.get(path) ?? 0 }),
    'plugin:fs|read_text_file': ({ path }: { path: string }) => {
      const text = files.get(path);
      if (text === undefined) throw `cannot read ${path}: No such file or directory`;
      return text;
    },
  });
  return folder;
}

afterEach(() => {
  removeFakeShell();
  vi.useRealTimers();
});

describe('InboxService in the shell', () => {
  test('a burst of edits publishes the share file once, 1.5 s after the last edit', async () => {
    vi.useFakeTimers();
    const { invoke, shareWrites } = fakeShellFiles();
    saveSettings({ claudeLink: true });
    localStorage.setItem(storeKey, JSON.stringify({ ...emptyData(), notes: [note('n1', { title: 'Plan' })] }));
    const probe: { ops?: StoreOperations } = {};
    const start = Date.now();
    render(
      <LanguageProvider>
        <StoreProvider openAtOnce>
          <Ops into={probe} />
          <InboxService />
        </StoreProvider>
      </LanguageProvider>,
    );
    // The first publish, and the ticks at 2.5 s and 5 s, which find nothing new to write.
    await act(() => vi.advanceTimersByTimeAsync(5_200));
    expect(shareWrites().map((w) => w.at - start)).toEqual([1_500]);
    expect(commandsOf(invoke)).toContain('plugin:fs|read_dir');

    for (const title of ['Plan A', 'Plan AB', 'Plan ABC']) {
      act(() => probe.ops!.updateNote('n1', { title }));
      await act(() => vi.advanceTimersByTimeAsync(500));
    }
    const lastEdit = Date.now() - 500;
    await act(() => vi.advanceTimersByTimeAsync(999));
    expect(shareWrites()).toHaveLength(1);
    await act(() => vi.advanceTimersByTimeAsync(1));
    // The next tick, at 10 s, has nothing left to write.
    await act(() => vi.advanceTimersByTimeAsync(4_000));
    expect(shareWrites().slice(1).map((w) => w.at - lastEdit)).toEqual([1_500]);
    expect(JSON.parse(shareWrites()[1].data).notlar.map((n: { baslik: string }) => n.baslik)).toEqual(['Plan ABC']);
  });
});

describe('InboxService with a data folder that fills', () => {
  test('items wait untouched while nothing keeps changes, and go in within one scan once the store saves again', async () => {
    vi.useFakeTimers();
    const folder = fillingFolder();
    saveSettings({ claudeLink: true });
    const probe: { ops?: StoreOperations; read?: () => StoreView } = {};
    render(
      <LanguageProvider>
        <StoreProvider openAtOnce>
          <Ops into={probe} />
          <InboxService />
        </StoreProvider>
      </LanguageProvider>,
    );
    await act(() => vi.advanceTimersByTimeAsync(3_000));
    expect(probe.read!().saveStatus).toBe('saved');

    // The folder fills; the next change finds it out.
    folder.full = true;
    act(() => probe.ops!.updateNote(probe.read!().notes[0].id, { title: 'Dolu' }));
    await act(() => vi.waitFor(() => expect(probe.read!().saveStatus).toBe('unsaved'), { timeout: 10_000, interval: 100 }));
    folder.files.set('gelen/claude-1-1.md', '\n# Gelen not\n\nasistandan\n');
    folder.times.set('gelen/claude-1-1.md', Date.now() - 10_000);
    const titles = () => probe.read!().notes.map((n) => n.title);
    // Nine scans' worth of a full folder.
    for (let i = 0; i < 9; i++) await act(() => vi.advanceTimersByTimeAsync(5_000));
    expect(titles()).not.toContain('Gelen not');
    expect(folder.files.has('gelen/claude-1-1.md')).toBe(true);
    expect(loadSeen()).toEqual([]);

    folder.full = false;
    const freed = Date.now();
    await act(() => vi.waitFor(() => expect(probe.read!().saveStatus).toBe('saved'), { timeout: 10_000, interval: 100 }));
    const savedAgain = Date.now();
    await act(() =>
      vi.waitFor(
        () => {
          expect(titles()).toContain('Gelen not');
          expect(folder.files.has('gelen/claude-1-1.md')).toBe(false);
        },
        { timeout: 10_000, interval: 100 },
      ),
    );
    // The store's own retry brings it back; the item then goes in before the next tick would look.
    expect(savedAgain - freed).toBeLessThanOrEqual(3_000);
    expect(Date.now() - savedAgain).toBeLessThan(5_000);
    expect(titles().filter((t) => t === 'Gelen not')).toHaveLength(1);
  });
});
