// What the start found about keeping changes: set once, when the lock's start finds that neither local storage nor
// the data folder takes a write. The lock screen reads it, and the store's save status (store/saveStatus.ts) folds it
// in; nothing clears it during the run, since the web view does not tell when its storage works again, but the
// status stops counting it once a write of the store reaches the data folder.
import { removeLocal, writeLocalOutcome } from './localStore';

const probeKey = 'velora:probe';

let unwritable = false;
const listeners = new Set<() => void>();

export function storageUnwritable(): boolean {
  return unwritable;
}

export function onStorageHealth(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function reportStorageUnwritable(): void {
  if (unwritable) return;
  unwritable = true;
  for (const listener of listeners) listener();
}

// For tests: a fresh start.
export function resetStorageHealth(): void {
  unwritable = false;
}

// Whether local storage takes a small write now (a storage too full for a few bytes counts as refusing).
export function localStorageTakesWrites(): boolean {
  const outcome = writeLocalOutcome(probeKey, '1');
  removeLocal(probeKey);
  return outcome === 'ok';
}
