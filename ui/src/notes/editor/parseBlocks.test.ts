import { createDocument } from '@tiptap/core';
import { afterEach, vi } from 'vitest';
import { parseBlocks } from './parseBlocks';
import { engineWith } from './testEditor';

const data = (fill: string) => `data:image/png;base64,${fill.repeat(400)}`;
const schema = engineWith('').schema;

// Bodies whose pictures the parser may be spared, and bodies where a held address would land elsewhere: each must
// parse exactly as it parses whole.
const bodies: { name: string; body: string; spared: boolean }[] = [
  { name: 'pictures between paragraphs', body: `<p>a</p><img src="${data('A')}"><p>b</p><img alt="x" src="${data('B')}" title="t">`, spared: true },
  {
    name: 'pictures inside a list and a table',
    body: `<ul><li><p>a</p><img src="${data('C')}"></li></ul><table><tbody><tr><td><img src="${data('D')}"></td></tr></tbody></table>`,
    spared: true,
  },
  { name: 'an address with a character reference', body: `<img src="data:image/png;base64,QUJD&amp;${'E'.repeat(400)}">`, spared: false },
  { name: 'an address in another attribute first', body: `<img alt='see src="${data('F')}"' src="${data('G')}">`, spared: false },
  { name: 'a data-src attribute', body: `<img data-src="${data('H')}" src="${data('I')}">`, spared: true },
  { name: 'a picture inside a comment', body: `<!-- <img src="${data('J')}"> --><p>a</p><img src="${data('K')}">`, spared: false },
  { name: 'a body holding the stand-in text', body: `<img src="data:,held-picture-0"><img src="${data('L')}">`, spared: false },
  { name: 'a picture not allowed', body: `<img src="file:///etc/passwd"><p>a</p>`, spared: false },
];

afterEach(() => vi.restoreAllMocks());

describe('parsing a piece with its pictures held aside', () => {
  it.each(bodies)('$name: parses as the body does whole', ({ body, spared }) => {
    const parse = vi.spyOn(DOMParser.prototype, 'parseFromString');
    const blocks = parseBlocks(body, schema);
    const read = parse.mock.calls.map(([text]) => text as string);
    expect(blocks.toJSON()).toEqual(createDocument(body, schema).content.toJSON());
    // Spared: one parse, of a text without the held addresses.
    expect(read.length === 1 && read[0].length < body.length - 300).toBe(spared);
  });
});
