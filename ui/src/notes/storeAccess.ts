// Stand-in for the store's selection hooks until they land in the store itself: same names and shapes, so the
// screen switches by changing only this import.
import { useStore, type StoreValue } from '../store/StoreProvider';
import type { SaveStatus, StoreState } from '../store/types';

type Selectable = StoreState & { saveStatus: SaveStatus };
type Operations = Omit<StoreValue, keyof StoreState | 'saveStatus'>;

export function useStoreValue<T>(selector: (s: Selectable) => T): T {
  return selector(useStore() as unknown as Selectable);
}

export function useStoreOps(): Operations {
  return useStore();
}
