import { describe, expect, it } from 'vitest';
import { loadSettings, saveSettings, settingsKey } from './settings';

describe('settings', () => {
  it.each([
    ['nothing stored', null, { notifyDays: [30, 7, 1], purgeDays: 30, claudeLink: false }],
    ['unparsable text', '{', { notifyDays: [30, 7, 1], purgeDays: 30, claudeLink: false }],
    ['repeats, negatives and texts', { notifyDays: [7, 30, 7, -1, '3'] }, { notifyDays: [30, 7] }],
    ['only zero', { notifyDays: [0] }, { notifyDays: [] }],
    ['an empty list', { notifyDays: [] }, { notifyDays: [30, 7, 1] }],
    ['purgeDays 0', { purgeDays: 0 }, { purgeDays: 30 }],
    ['purgeDays as text', { purgeDays: '10' }, { purgeDays: 30 }],
    ['a valid purgeDays', { purgeDays: 3.5 }, { purgeDays: 3.5 }],
    ['claudeLink as text', { claudeLink: 'true' }, { claudeLink: false }],
    ['claudeLink true', { claudeLink: true }, { claudeLink: true }],
  ])('loads %s', (_name, stored, expected) => {
    if (stored !== null) localStorage.setItem(settingsKey, typeof stored === 'string' ? stored : JSON.stringify(stored));
    expect(loadSettings()).toMatchObject(expected);
  });

  it('drops unknown members and stores the merged patch', () => {
    localStorage.setItem(settingsKey, JSON.stringify({ purgeDays: 5, other: 1 }));
    const merged = saveSettings({ claudeLink: true });
    expect(merged).toEqual({ notifyDays: [30, 7, 1], purgeDays: 5, claudeLink: true });
    expect(JSON.parse(localStorage.getItem(settingsKey) ?? '')).toEqual(merged);
  });
});
