// A small stand-in for the record store's context in window tests: the members the window reads, with setScreen
// and addNote doing what the real operations do to them. Tests mock the store module with this one.
import { createContext, useCallback, useContext, useMemo, useState, type ReactNode } from 'react';
import { vi } from 'vitest';
import { idleTimer } from '../../store/records/timerState';
import type { SaveStatus, TimerState, WorkEntry } from '../../store/types';

export interface FakeNote {
  id: string;
  deleted: boolean;
}

export interface FakeDomain {
  id: number;
  domainDate?: string | null;
  hostingDate?: string | null;
  mailDate?: string | null;
}

export interface FakeStoreState {
  screen: string;
  notes: FakeNote[];
  domains: FakeDomain[];
  saveStatus: SaveStatus;
  setAsideFile: string | null;
  opening: boolean;
  unreadable: boolean;
  // The title bar's stopwatch and the work screen read these.
  timer: TimerState;
  work: WorkEntry[];
}

interface FakeStoreValue extends FakeStoreState {
  setScreen: (screen: string) => void;
  addNote: () => void;
  openRecords: () => void;
}

const FakeContext = createContext<FakeStoreValue | null>(null);

export const addNoteSpy = vi.fn();

export function FakeStoreProvider({ initial, children }: { initial?: Partial<FakeStoreState>; children: ReactNode }) {
  const [state, setState] = useState<FakeStoreState>({
    screen: 'notes',
    notes: [],
    domains: [],
    saveStatus: 'saved',
    setAsideFile: null,
    opening: false,
    unreadable: false,
    timer: idleTimer,
    work: [],
    ...initial,
  });
  const value = useMemo<FakeStoreValue>(
    () => ({
      ...state,
      setScreen: (screen) => setState((s) => ({ ...s, screen })),
      openRecords: () => {},
      addNote: () => {
        addNoteSpy();
        setState((s) => ({ ...s, screen: 'notes', notes: [{ id: `n-${s.notes.length}`, deleted: false }, ...s.notes] }));
      },
    }),
    [state],
  );
  return <FakeContext.Provider value={value}>{children}</FakeContext.Provider>;
}

function useFake(): FakeStoreValue {
  const value = useContext(FakeContext);
  if (!value) throw new Error('The store is used outside StoreProvider');
  return value;
}

export function useStoreValue<T>(selector: (state: FakeStoreState) => T): T {
  return selector(useFake());
}

export function useStoreOps(): Pick<FakeStoreValue, 'setScreen' | 'addNote' | 'openRecords'> {
  return useFake();
}

export function useStoreReader(): () => FakeStoreState {
  const value = useFake();
  return useCallback(() => value, [value]);
}

export const StoreProvider = FakeStoreProvider;
