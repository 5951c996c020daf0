import { act, render, renderHook, screen } from '@testing-library/react';
import { StrictMode, type ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { storeKey } from './saving/persistence';
import { domain, storedRecords } from './records/testFixtures';
import { StoreProvider, useStoreOps, useStoreReader, useStoreValue, type StoreOperations } from './StoreProvider';

const wrapper = ({ children }: { children: ReactNode }) => (
  <StrictMode>
    <StoreProvider openAtOnce>{children}</StoreProvider>
  </StrictMode>
);

function useEverything() {
  return { view: useStoreValue((s) => s), ops: useStoreOps() };
}

describe('StoreProvider', () => {
  afterEach(() => vi.useRealTimers());

  it('fails outside the provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useStoreOps())).toThrow('The store is used outside StoreProvider');
    expect(() => renderHook(() => useStoreValue((s) => s.notes))).toThrow('The store is used outside StoreProvider');
  });

  it('keeps one operations object, and operations in one event see each other', () => {
    const { result, rerender } = renderHook(useEverything, { wrapper });
    const first = result.current.ops;
    act(() => {
      result.current.ops.addFolder('İş');
      result.current.ops.addNote();
    });
    const { notes, folders, activeNoteId } = result.current.view;
    act(() => {
      first.setActiveFolderId(folders[0].id);
      first.moveNoteToFolder(activeNoteId!, folders[0].id);
      first.updateNote(activeNoteId!, { title: 'Toplantı' });
    });
    rerender();
    expect(result.current.ops).toBe(first);
    expect(notes).toHaveLength(2);
    expect(result.current.view.notes[0]).toMatchObject({ title: 'Toplantı', folderId: folders[0].id });
    expect(storedRecords()!.notes[0].title).toBe('Toplantı');
    expect(result.current.view.saveStatus).toBe('saved');
  });

  it('renders a reader of one collection again only when that collection changes', () => {
    const renders = { notes: 0, domains: 0 };
    let ops: StoreOperations | null = null;
    function NoteCount() {
      renders.notes++;
      return <span data-testid="notes">{useStoreValue((s) => s.notes).length}</span>;
    }
    function DomainCount() {
      renders.domains++;
      ops = useStoreOps();
      return <span data-testid="domains">{useStoreValue((s) => s.domains).length}</span>;
    }
    render(
      <StoreProvider openAtOnce>
        <NoteCount />
        <DomainCount />
      </StoreProvider>,
    );
    const before = { ...renders };
    act(() => ops!.addDomain(domain(0, { name: 'a.com' })));
    expect(screen.getByTestId('domains')).toHaveTextContent('1');
    expect(renders.domains).toBe(before.domains + 1);
    expect(renders.notes).toBe(before.notes);

    act(() => ops!.addNote());
    expect(renders.notes).toBe(before.notes + 1);
    expect(renders.domains).toBe(before.domains + 1);
  });

  it('reads the records of the moment without subscribing', () => {
    const { result } = renderHook(() => ({ read: useStoreReader(), ops: useStoreOps() }), { wrapper });
    act(() => result.current.ops.addNote());
    const count = result.current.read().notes.length;
    act(() => result.current.ops.addNote());
    expect(result.current.read().notes).toHaveLength(count + 1);
  });

  it('replaces every vault entry in one step and tells whether local storage took it', () => {
    const { result } = renderHook(() => useStoreOps(), { wrapper });
    const entries = [{ id: 'v-1', title: 'A', username: '', password: { ct: 'c', iv: 'i', salt: 's' }, url: '', note: '' }];
    let stored = false;
    act(() => {
      stored = result.current.replaceVault(entries);
    });
    expect(stored).toBe(true);
    expect(JSON.parse(localStorage.getItem(storeKey)!).vault).toEqual(entries);

    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    act(() => {
      stored = result.current.replaceVault([]);
    });
    expect(stored).toBe(false);
  });

  it('runs the stopwatch through the operations and records the work entry', () => {
    vi.useFakeTimers();
    const { result } = renderHook(useEverything, { wrapper });
    act(() => result.current.ops.startTimer());
    act(() => {
      vi.advanceTimersByTime(90_000);
    });
    expect(result.current.view.timer.lastTick).toBe(result.current.view.timer.startedAt! + 90_000);
    act(() => {
      result.current.ops.setTimerNote(' Tasarım ');
      result.current.ops.stopTimer();
    });
    expect(result.current.view.work).toEqual([expect.objectContaining({ seconds: 90, note: 'Tasarım' })]);
    expect(result.current.view.timer.startedAt).toBeNull();
  });
});
