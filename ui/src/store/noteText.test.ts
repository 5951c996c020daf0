import { describe, expect, it, vi } from 'vitest';
import * as model from './model';
import { noteLowerText, notePlainText } from './noteText';
import { note } from './testFixtures';

describe('plain text of notes', () => {
  it('converts a body once per version and again when the stamp or the body changes', () => {
    const convert = vi.spyOn(model, 'htmlToText');
    const first = note('n-cache', { body: '<p>Toplantı &amp; <b>İSTANBUL</b></p>', updated: 1 });
    expect([notePlainText(first), noteLowerText(first)]).toEqual(['Toplantı & İSTANBUL', 'toplantı & i̇stanbul']);
    notePlainText({ ...first, pinned: true });
    expect(convert).toHaveBeenCalledTimes(1);
    expect(notePlainText({ ...first, body: '<p>yeni</p>', updated: 2 })).toBe('yeni');
    // A restored file may bring another body under the same stamp.
    expect(notePlainText({ ...first, body: '<p>eski</p>', updated: 2 })).toBe('eski');
    expect(convert).toHaveBeenCalledTimes(3);
  });
});
