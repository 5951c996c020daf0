import { act, renderHook } from '@testing-library/react';
import { StrictMode, type ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { storeKey } from './persistence';
import { StoreProvider, useStore } from './StoreProvider';

const wrapper = ({ children }: { children: ReactNode }) => (
  <StrictMode>
    <StoreProvider>{children}</StoreProvider>
  </StrictMode>
);

describe('StoreProvider', () => {
  afterEach(() => vi.useRealTimers());

  it('useStore fails outside the provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useStore())).toThrow('useStore must be used within StoreProvider');
  });

  it('gives the documented members in order, and operations in one event see each other', () => {
    const { result } = renderHook(() => useStore(), { wrapper });
    const keys = Object.keys(result.current);
    expect(keys.slice(0, 8)).toEqual(['screen', 'setScreen', 'notes', 'folders', 'activeNoteId', 'activeFolderId', 'tabs', 'openNote']);
    expect(keys.slice(-7)).toEqual(['timer', 'startTimer', 'pauseTimer', 'setTimerNote', 'stopTimer', 'discardTimer', 'saveStatus']);
    expect(keys).toHaveLength(58);

    act(() => {
      result.current.addFolder('İş');
      result.current.addNote();
    });
    const { notes, folders, activeNoteId } = result.current;
    act(() => {
      result.current.setActiveFolderId(folders[0].id);
      result.current.moveNoteToFolder(activeNoteId!, folders[0].id);
      result.current.updateNote(activeNoteId!, { title: 'Toplantı' });
    });
    expect(notes).toHaveLength(2);
    expect(result.current.notes[0]).toMatchObject({ title: 'Toplantı', folderId: folders[0].id });
    expect(JSON.parse(localStorage.getItem(storeKey)!).notes[0].title).toBe('Toplantı');
    expect(result.current.saveStatus).toBe('saved');
  });

  it('replaces every vault entry in one step and tells whether local storage took it', () => {
    const { result } = renderHook(() => useStore(), { wrapper });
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

  it('runs the stopwatch through the context and records the work entry', () => {
    vi.useFakeTimers();
    const { result } = renderHook(() => useStore(), { wrapper });
    act(() => result.current.startTimer());
    act(() => {
      vi.advanceTimersByTime(90_000);
    });
    expect(result.current.timer.lastTick).toBe(result.current.timer.startedAt! + 90_000);
    act(() => {
      result.current.setTimerNote(' Tasarım ');
      result.current.stopTimer();
    });
    expect(result.current.work).toEqual([expect.objectContaining({ seconds: 90, note: 'Tasarım' })]);
    expect(result.current.timer.startedAt).toBeNull();
  });
});
