// The one place the save status is worked out: from where the store is in its start and from the state of each
// copy. "kayıtlı" is said only for a write that reached a place that keeps it. Inside the shell the web view's
// storage lives in the data folder and takes writes it cannot keep once that folder refuses them, so a local
// write counts only while the data folder also takes writes.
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
}

const localHolds = (local: LocalState) => local === 'kept';
const fileHolds = (file: FileState) => file === 'kept' || file === 'writing';

export function saveStatus(f: SaveFacts): SaveStatus {
  if (f.phase === 'unread' || (f.phase === 'reading' && f.readTrouble)) return 'unread';
  if (f.unwritable) return 'unsaved';
  // Before the records are open nothing has changed that could be lost.
  if (f.phase !== 'saving') return 'saved';
  if (!f.inShell) return localHolds(f.local) ? 'saved' : 'failed';
  if (f.file === 'refused') return 'unsaved';
  if (localHolds(f.local)) return f.file === 'locked' ? 'backup-stale' : 'saved';
  if (!fileHolds(f.file)) return 'failed';
  // Local storage has not been tried yet (a start from the data folder): the files hold every record.
  return f.local === 'behind' ? 'saved' : 'backup-only';
}
