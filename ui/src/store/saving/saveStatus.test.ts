import { describe, expect, it } from 'vitest';
import type { FileState } from './fileCopy';
import type { LocalState } from './localCopy';
import { saveStatus, type SaveFacts } from './saveStatus';
import type { StorePhase } from './storeStart';
import type { SaveStatus } from '../types';

const facts = (over: Partial<SaveFacts>): SaveFacts => ({
  phase: 'saving',
  readTrouble: false,
  inShell: true,
  local: 'kept',
  file: 'kept',
  unwritable: false,
  pending: false,
  ...over,
});

describe('the save status', () => {
  it.each<[string, Partial<SaveFacts>, SaveStatus]>([
    // Before the records are open nothing has changed, unless the read of the data folder is in trouble.
    ['waiting for the lock screen', { phase: 'waiting' as StorePhase, local: 'closed', file: 'closed' }, 'saved'],
    ['reading the data folder', { phase: 'reading', local: 'closed', file: 'closed' }, 'saved'],
    ['a read that failed once or is slow', { phase: 'reading', readTrouble: true, local: 'closed', file: 'closed' }, 'unread'],
    ['a data folder that could not be read', { phase: 'unread', local: 'closed', file: 'closed' }, 'unread'],
    // Outside the shell local storage is the one copy.
    ['outside the shell, kept locally', { inShell: false, file: 'closed' }, 'saved'],
    ['outside the shell, refused locally', { inShell: false, local: 'refused', file: 'closed' }, 'failed'],
    ['outside the shell, an unusable text stays', { inShell: false, local: 'locked', file: 'closed' }, 'failed'],
    // Inside the shell only the data folder's confirmed writes count; local storage's answer is no proof.
    ['both copies kept', {}, 'saved'],
    ['kept locally, an append on its way', { file: 'writing', pending: true }, 'saved'],
    ['the folder with no text of ours yet, nothing changed', { file: 'behind' }, 'saved'],
    ['local took it, the folder has no text of ours yet', { file: 'behind', pending: true }, 'unsaved'],
    ['local took it, the journal refused', { file: 'refused', pending: true }, 'unsaved'],
    ['refused locally, the folder refusing', { local: 'refused', file: 'refused' }, 'unsaved'],
    ['kept locally, the backup file not to be written over', { file: 'locked' }, 'unsaved'],
    // A store too large for local storage lives in the folder: said calmly, never as local or as a failure.
    ['refused locally, the folder keeps it', { local: 'refused' }, 'folder-only'],
    ['refused locally, the folder writing it', { local: 'refused', file: 'writing' }, 'folder-only'],
    ['refused locally, the folder with no text of ours yet', { local: 'refused', file: 'behind', pending: true }, 'unsaved'],
    ['locally an unusable text, the folder keeps it', { local: 'locked' }, 'folder-only'],
    // A start from the data folder: local storage has not been tried yet, the files hold everything.
    ['local storage not tried yet, the folder keeps it', { local: 'behind' }, 'saved'],
    // The start found no storage writable: nothing is kept until a write reaches the folder.
    ['nothing writable at start', { unwritable: true }, 'unsaved'],
    ['nothing writable at start, before the records open', { phase: 'waiting', unwritable: true, local: 'closed', file: 'closed' }, 'unsaved'],
    ['nothing writable, the read failing', { phase: 'unread', unwritable: true, local: 'closed', file: 'closed' }, 'unread'],
  ])('%s', (_name, over, expected) => {
    expect(saveStatus(facts(over))).toBe(expected);
  });

  // Whatever else holds, a folder that refuses means nothing of this run is kept inside the shell.
  it.each<LocalState>(['behind', 'kept', 'refused', 'locked'])('says "not saved" with the folder refusing and local storage %s', (local) => {
    expect(saveStatus(facts({ local, file: 'refused' as FileState }))).toBe('unsaved');
  });
});
