import { describe, expect, it } from 'vitest';
import { expectedFromBackup, expectedFromLocal, storedDomains } from './domainOutputs.fixture';
import { loadStoredData } from '../saving/persistence';
import { parseStoreObject, readStoreObject } from '../saving/storeFile';

// Records of other builds read through the domain members' readers must come out as they did, byte for byte:
// the backup file and a restore keep them as stored, local storage's reader also fills a missing currency.
describe('domains read from a stored text', () => {
  const text = JSON.stringify({ notes: [], folders: [], domains: storedDomains, finance: [], bookmarks: [], vault: [], work: [] });

  it('from the backup file or a restore', () => {
    expect(JSON.stringify(readStoreObject(parseStoreObject(text)!)!.domains)).toBe(expectedFromBackup);
  });

  it('from local storage', () => {
    const stored = loadStoredData(text);
    expect(stored.kind).toBe('records');
    if (stored.kind === 'records') expect(JSON.stringify(stored.data.domains)).toBe(expectedFromLocal);
  });
});
