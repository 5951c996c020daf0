import { describe, expect, it } from 'vitest';
import { backupText, readBackup, thresholdPatch } from './settingsData';

describe('threshold fields', () => {
  it.each([
    ['1, 7, 7, 30', '30', { notifyDays: [1, 7, 7, 30], purgeDays: 30 }],
    ['7 gün, 1.5,abc, 0, -3 ,14', '10 gün', { notifyDays: [7, 1, 14], purgeDays: 10 }],
    ['harf', '0', {}],
    ['', '', {}],
    [' , ,', 'x30', {}],
    ['+5, -3, 7', '+10', { notifyDays: [7] }],
    ['\t 3 ,٣, ５', ' 12 ', { notifyDays: [3], purgeDays: 12 }],
    ['007, 1e3', '08', { notifyDays: [7, 1], purgeDays: 8 }],
  ])('%j and %j give %j', (notify, purge, patch) => {
    expect(thresholdPatch(notify, purge)).toEqual(patch);
  });
});

describe('backup file', () => {
  it('writes the seven collections in their fixed order, indented by two spaces', () => {
    const text = backupText({
      work: [], vault: [{ id: 'v-1' }], bookmarks: [], finance: [], domains: [], folders: [], notes: [{ id: 'n-1' }],
    });
    expect(Object.keys(JSON.parse(text))).toEqual(['notes', 'folders', 'domains', 'finance', 'bookmarks', 'vault', 'work']);
    expect(text).toContain('\n  "notes": [\n    {\n      "id": "n-1"');
  });

  it.each([
    ['not json', false],
    ['[1,2]', false],
    ['null', false],
    ['{"notes": []}', false],
    ['{"notes": {}, "domains": []}', false],
    ['{"notes": [], "domains": []}', true],
    ['{"notes": [], "domains": [], "vault": "x"}', true],
  ])('%j is restorable: %s', (text, ok) => {
    expect(readBackup(text) !== null).toBe(ok);
  });
});
