import { act, render } from '@testing-library/react';
import { commandsOf, installFakeShell, removeFakeShell } from '../desktop/fakeShell';
import { LanguageProvider } from '../frame/i18n/LanguageProvider';
import { emptyData, storeKey } from '../store/saving/persistence';
import { saveSettings } from '../store/records/settings';
import { StoreProvider, useStoreOps, type StoreOperations } from '../store/StoreProvider';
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
    'plugin:fs|read_text_file': () => {
      throw 'No such file or directory (os error 2)';
    },
  });
  const shareWrites = () => writes.filter((w) => w.path === 'paylasim.json.tmp');
  return { invoke, shareWrites };
}

function Ops({ into }: { into: { ops?: StoreOperations } }) {
  into.ops = useStoreOps();
  return null;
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
