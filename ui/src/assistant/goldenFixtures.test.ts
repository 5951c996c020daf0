// The files both sides of the bridge read, kept in tests/fixtures/assistant/: the share and index files this code
// writes (the native suite reads them with the tool server's reader) and the inbox items the tool server writes
// (the native suite checks that it writes exactly these texts; here they are parsed).
import { describe, expect, test } from 'vitest';
import { htmlToMarkdown, markdownToHtml } from '../markdown';
import type { Domain, Folder, Note } from '../store/types';
import { parseInboxItem, type InboxItem } from './inboxItem';
import { defaultInboxFolder } from './inboxLocation';
import { prettyText } from './jsonPieces';
import { buildIndex, buildShare, fileText } from './shareFile';
import { SharePieces } from './sharePieces';
import storeText from '../../../tests/fixtures/assistant/store.json?raw';
import shareText from '../../../tests/fixtures/assistant/paylasim.json?raw';
import indexText from '../../../tests/fixtures/assistant/dizin.json?raw';
import casesText from '../../../tests/fixtures/assistant/inbox/cases.json?raw';

const inboxFiles = import.meta.glob('../../../tests/fixtures/assistant/inbox/*.md', {
  query: '?raw',
  import: 'default',
  eager: true,
}) as Record<string, string>;

const stamp = '2026-01-10T09:00:00.000Z';
const store = JSON.parse(storeText) as { notes: Note[]; folders: Folder[]; domains: Domain[] };

interface InboxCase {
  file: string;
  tool: string;
  arguments: unknown;
  item: Partial<InboxItem>;
}

describe('golden share and index files', () => {
  test('the share file is what this code writes for the fixture store', () => {
    const text = fileText(stamp, buildShare(store.notes, store.folders, store.domains, htmlToMarkdown));
    expect(text).toBe(shareText);
    expect(prettyText(stamp, new SharePieces(htmlToMarkdown).share(store.notes, store.folders, store.domains))).toBe(shareText);
  });

  test('the index file is what this code writes for the fixture store', () => {
    const text = fileText(stamp, buildIndex(store.notes, store.folders, defaultInboxFolder));
    expect(text).toBe(indexText);
    expect(prettyText(stamp, new SharePieces(htmlToMarkdown).index(store.notes, store.folders, defaultInboxFolder))).toBe(indexText);
  });
});

describe('golden inbox items written by the tool server', () => {
  const cases = JSON.parse(casesText) as InboxCase[];

  test('every item file has its case', () => {
    expect(Object.keys(inboxFiles).map((p) => p.split('/').pop()).sort()).toEqual(cases.map((c) => c.file).sort());
  });

  test.each(cases.map((c) => [c.file, c] as const))('%s', (file, c) => {
    const text = inboxFiles[`../../../tests/fixtures/assistant/inbox/${file}`];
    expect(parseInboxItem(file, text, markdownToHtml)).toEqual({
      file,
      body: '',
      folder: null,
      createFolder: false,
      append: null,
      mark: null,
      markItems: [],
      ...c.item,
    });
  });
});
