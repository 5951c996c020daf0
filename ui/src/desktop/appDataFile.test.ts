import { afterEach, describe, expect, it, vi } from 'vitest';
import { readAppDataRecords } from './appDataFile';

function shellAnswering(answer: unknown) {
  const invoke = vi.fn(async () => answer);
  (globalThis as { __VELORA__?: unknown }).__VELORA__ = { invoke };
  return invoke;
}

describe('a records read', () => {
  afterEach(() => {
    delete (globalThis as { __VELORA__?: unknown }).__VELORA__;
  });

  it.each([
    ['the records with their tag', { parts: [{ notes: [] }], tag: '12:10alvpc' }, { kind: 'records', records: { notes: [] }, tag: '12:10alvpc' }],
    [
      'parts joined, a name met again continuing its array',
      { parts: [{ notes: [1, 2] }, { notes: [3] }, { notes: [4], domains: [], settings: { dil: 'tr' } }], tag: '3:1' },
      { kind: 'records', records: { notes: [1, 2, 3, 4], domains: [], settings: { dil: 'tr' } }, tag: '3:1' },
    ],
    ['a file that holds no object, as its text', '{"notes":', { kind: 'text', text: '{"notes":' }],
    ['an answer without a tag', { parts: [{ notes: [] }] }, { kind: 'failed', error: 'not a text' }],
    ['a part that is no object', { parts: [[], { notes: [] }], tag: '2:1' }, { kind: 'failed', error: 'not a text' }],
    ['a name met again that holds no array', { parts: [{ notes: [] }, { notes: {} }], tag: '2:1' }, { kind: 'failed', error: 'not a text' }],
  ])('takes %s', async (_name, answer, read) => {
    const invoke = shellAnswering(answer);
    expect(await readAppDataRecords('data-backup.json')).toEqual(read);
    expect(invoke).toHaveBeenCalledWith('plugin:fs|read_text_file', { path: 'data-backup.json', records: true });
  });

  it('fetches the parts a large answer gives by their address, in order, and keeps "__proto__" a name', async () => {
    const served: Record<string, string> = {
      '/.velora-reply/a': '{"__proto__":[1],"notes":[{"id":"n1"}]}',
      '/.velora-reply/b': '{"notes":[{"id":"n2"}],"domains":[]}',
    };
    const fetched: string[] = [];
    vi.stubGlobal('fetch', async (address: string) => {
      fetched.push(address);
      return address in served ? new Response(served[address]) : new Response('', { status: 404 });
    });
    try {
      shellAnswering({ parts: ['/.velora-reply/a', '/.velora-reply/b'], tag: '9:x' });
      const read = await readAppDataRecords('data-backup.json');
      expect(fetched).toEqual(['/.velora-reply/a', '/.velora-reply/b']);
      expect(read).toEqual({ kind: 'records', records: JSON.parse('{"__proto__":[1],"notes":[{"id":"n1"},{"id":"n2"}],"domains":[]}'), tag: '9:x' });
      expect(Object.getPrototypeOf(read.kind === 'records' && read.records)).toBe(Object.prototype);

      shellAnswering({ parts: ['/.velora-reply/a', '/.velora-reply/gone'], tag: '9:x' });
      expect(await readAppDataRecords('data-backup.json')).toMatchObject({ kind: 'failed' });
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
