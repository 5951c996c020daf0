import { describe, expect, it } from 'vitest';
import { addSplice, applySplices, findSplice, type Splice } from './bodySplice';

// Half of a surrogate pair with its other half missing.
const lone = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;

describe('a body change as a splice', () => {
  const body = 'ab'.repeat(20) + '<img src="data:image/png;base64,AAAA">' + 'cd'.repeat(20);
  it.each<[string, string, string]>([
    ['typed at the start', body, `x${body}`],
    ['typed in the middle', body, `${body.slice(0, 41)}yeni${body.slice(41)}`],
    ['typed at the end', body, `${body}z`],
    ['a deletion', body, body.slice(0, 10) + body.slice(60)],
    ['a replacement', body, body.slice(0, 10) + 'ŞĞÜ' + body.slice(13)],
    ['the whole body replaced', body, 'başka'],
    ['a repeated letter typed again', 'aaaa', 'aaaaa'],
    // Emoji share their first half: the splice starts before it, not between the halves.
    ['one emoji for another', 'a😀b', 'a😃b'],
    ['an emoji typed after one', 'a😀', 'a😀😀'],
    ['an emoji typed before one', '😀b', '😀😀b'],
    ['a low half differs at the end', 'x\uD83D\uDE00', 'x\uD83D\uDE01'],
    ['an emoji removed from between two', '😀😃😀', '😀😀'],
  ])('%s: laid over the old body, gives the new one, and never cuts a pair', (_name, before, after) => {
    const splice = findSplice(before, after)!;
    expect(applySplices(before, [splice])).toBe(after);
    expect(splice[2]).not.toMatch(lone);
    // What stays on either side is whole text too.
    expect(before.slice(0, splice[0])).not.toMatch(lone);
    expect(before.slice(splice[0] + splice[1])).not.toMatch(lone);
  });

  it('finds nothing between equal bodies', () => {
    expect(findSplice(body, `${body}`)).toBeNull();
  });

  it('a run of keys in one place stays one splice; keys elsewhere add one each; all give the body', () => {
    let text = body;
    let chain: Splice[] = [];
    const edit = (next: string) => {
      chain = addSplice(chain, findSplice(text, next)!, next);
      text = next;
    };
    [...'merhaba'].forEach((letter, i) => edit(text.slice(0, 20 + i) + letter + text.slice(20 + i)));
    edit(text.slice(0, 21) + text.slice(22)); // a Backspace inside what was typed
    expect(chain).toHaveLength(1);
    edit(text.slice(0, 18) + text.slice(19)); // just before it
    expect(chain).toHaveLength(1);
    edit(`${text}son`);
    edit(`ilk${text}`);
    edit(text.slice(0, 100) + 'orta' + text.slice(100));
    expect(chain).toHaveLength(4);
    expect(applySplices(body, chain)).toBe(text);
  });

  it.each<[string, unknown]>([
    ['past the end', [[body.length, 1, '']]],
    ['a negative offset', [[-1, 0, 'x']]],
    ['not a list', 'x'],
    ['inserted text that is no text', [[0, 0, 5]]],
  ])('refuses splices that are not of this body: %s', (_name, splices) => {
    expect(applySplices(body, splices)).toBeNull();
  });
});
