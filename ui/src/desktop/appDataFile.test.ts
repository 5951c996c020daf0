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
    ['the records with their tag', { records: { notes: [] }, tag: '12:10alvpc' }, { kind: 'records', records: { notes: [] }, tag: '12:10alvpc' }],
    ['a file that holds no object, as its text', '{"notes":', { kind: 'text', text: '{"notes":' }],
    ['an answer without a tag', { records: { notes: [] } }, { kind: 'failed', error: 'not a text' }],
    ['records that are no object', { records: [], tag: '2:1' }, { kind: 'failed', error: 'not a text' }],
  ])('takes %s', async (_name, answer, read) => {
    const invoke = shellAnswering(answer);
    expect(await readAppDataRecords('data-backup.json')).toEqual(read);
    expect(invoke).toHaveBeenCalledWith('plugin:fs|read_text_file', { path: 'data-backup.json', records: true });
  });
});
