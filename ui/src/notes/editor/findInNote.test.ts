import { lowerKeepingPositions } from '../../base/lowerCase';
import { findNext } from './findInNote';
import { engineWith } from './testEditor';

describe('find next', () => {
  it('steps through overlapping occurrences and wraps to the first', () => {
    const { state } = engineWith('<p>abab</p>');
    const texts: string[] = [];
    let from = 1;
    for (let i = 0; i < 3; i++) {
      const range = findNext(state.doc, 'ab', from);
      if (!range) throw new Error('not found');
      texts.push(`${range.from}-${range.to}`);
      from = range.to;
    }
    // abab: the first ab, the second, then the first again. "ba" overlaps them and is found in between.
    expect(texts).toEqual(['1-3', '3-5', '1-3']);
    expect(findNext(state.doc, 'ba', 1)).toEqual({ from: 2, to: 4 });
    // "aa" lies twice in "aaa": the search from position 2 finds the second, which starts inside the first.
    expect(findNext(engineWith('<p>aaa</p>').state.doc, 'aa', 2)).toEqual({ from: 2, to: 4 });
  });

  it('maps the dotted capital İ to i without moving later positions', () => {
    expect(lowerKeepingPositions('İSTANBUL ılık IŞIK')).toBe('istanbul ılık işik');
    const { state } = engineWith('<p>İzmir ve İstanbul</p>');
    const range = findNext(state.doc, 'istanbul', 1);
    expect(range && state.doc.textBetween(range.from, range.to)).toBe('İstanbul');
  });

  it('finds nothing across a change of formatting, nothing for blanks, and nothing for an absent text', () => {
    const { state } = engineWith('<p>wo<strong>rd</strong> here</p>');
    expect(findNext(state.doc, 'word', 1)).toBeNull();
    expect(findNext(state.doc, '   ', 1)).toBeNull();
    expect(findNext(state.doc, 'missing', 1)).toBeNull();
    expect(findNext(state.doc, ' HERE', 1)).not.toBeNull();
  });
});
