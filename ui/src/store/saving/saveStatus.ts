// The one place the save status is worked out: from where the store is in its start and from the state of each
// copy. "kayıtlı" is said only for a write that reached a place that keeps it. Inside the shell the web view
// answers every local-storage write at once and reaches the disk later, or never once the disk is full, so there
// only the data folder's confirmed writes count; a store too large for local storage is kept in the folder alone,
// which is its normal state and said calmly.
import type { FileState } from './fileCopy';
import type { LocalState } from './localCopy';
import type { StorePhase } from './storeStart';
import type { SaveStatus } from '../types';

export interface SaveFacts {
  phase: StorePhase;
  // The read of the data folder at start failed once or is taking long.
  readTrouble: boolean;
  inShell: boolean;
  local: LocalState;
  file: FileState;
  // The start found that nothing takes a write, and no write has reached the data folder since.
  unwritable: boolean;
  // A change of this run that no copy that keeps it has confirmed yet.
  pending: boolean;
}

const localHolds = (local: LocalState) => local === 'kept';

export function saveStatus(f: SaveFacts): SaveStatus {
  if (f.phase === 'unread' || (f.phase === 'reading' && f.readTrouble)) return 'unread';
  if (f.unwritable) return 'unsaved';
  // Before the records are open nothing has changed that could be lost.
  if (f.phase !== 'saving') return 'saved';
  if (!f.inShell) return localHolds(f.local) ? 'saved' : 'failed';
  if (f.file === 'refused' || f.file === 'locked') return 'unsaved';
  // The folder has no text of ours yet: a change waits for its first whole write.
  if (f.file === 'behind' && f.pending) return 'unsaved';
  // An append under way is confirmed or refused within moments; a refusal turns to "unsaved".
  return f.local === 'refused' || f.local === 'locked' ? 'folder-only' : 'saved';
}
