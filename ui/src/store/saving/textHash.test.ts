// The tags of a few texts, kept in a file the shell's tests read too: the shell tags the backup file it hands over
// as records, and the journal lines over it name the same tag.
import { describe, expect, test } from 'vitest';
import { TextHash, textTag } from './textHash';
import casesText from '../../../../tests/fixtures/store/text_tags.json?raw';

const cases = JSON.parse(casesText) as { text: string; tag: string }[];

describe('text tags', () => {
  test.each(cases)('$tag', ({ text, tag }) => {
    expect(textTag(text)).toBe(tag);
    // Fed in pieces (a surrogate pair split between two) the tag is the whole text's.
    const hash = new TextHash();
    for (let i = 0; i < text.length; i += 3) hash.add(text.slice(i, i + 3));
    expect(hash.tag).toBe(tag);
  });
});
