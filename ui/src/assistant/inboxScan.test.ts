import { beforeEach, describe, expect, test } from 'vitest';
import { writeLocal } from '../desktop/localStore';
import { markdownToHtml } from '../markdown';
import type { InboxItem } from './inboxItem';
import { failureMarkerName, scanInbox } from './inboxScan';
import { loadSeen, saveSeen, seenKey, selectNewItems } from './seenList';
import { memoryFiles, type MemoryFiles } from './testFixtures';

const now = Date.parse('2026-03-05T13:05:48.123Z');
const toHtml = (md: string) => `<p>${md}</p>`;

describe('selectNewItems', () => {
  test('sorts by name, skips what was seen, and records only what did not fail', async () => {
    const first = await selectNewItems(
      [
        { name: 'b.md', text: '# B' },
        { name: 'a.md', text: '# A' },
        { name: 'c.md', text: '# C' },
      ],
      toHtml,
    );
    expect(first.items.map((i) => i.title)).toEqual(['A', 'B', 'C']);
    first.commit(['b.md']);
    expect(loadSeen()).toHaveLength(2);

    const again = await selectNewItems(
      [
        { name: 'a.md', text: '# A' },
        { name: 'b.md', text: '# B' },
        { name: 'c.md', text: '# C, changed' },
      ],
      toHtml,
    );
    // b failed last time and is tried again; c came back with another content.
    expect(again.items.map((i) => i.file)).toEqual(['b.md', 'c.md']);
  });

  test('the key is the name and the first 16 bytes of the SHA-256 of the text, in hex', async () => {
    const { commit } = await selectNewItems([{ name: 'x.md', text: 'abc' }], toHtml);
    commit();
    expect(loadSeen()).toEqual(['x.md:ba7816bf8f01cfea414140de5dae2223']);
  });

  test('the list keeps the last 500 entries; an unreadable list counts as empty', async () => {
    saveSeen(Array.from({ length: 499 }, (_, i) => `old-${i}`));
    const { commit } = await selectNewItems([{ name: 'p.md', text: '1' }, { name: 'q.md', text: '2' }], toHtml);
    commit();
    const seen = loadSeen();
    expect(seen).toHaveLength(500);
    expect(seen[0]).toBe('old-1');
    writeLocal(seenKey, '{"not": "a list"}');
    expect(loadSeen()).toEqual([]);
  });
});

describe('scanInbox', () => {
  let files: MemoryFiles;
  let applied: InboxItem[][];
  const scan = (failing: string[] = []) =>
    scanInbox(
      (items) => {
        applied.push(items);
        return items.filter((i) => failing.includes(i.file)).map((i) => i.file);
      },
      { files, toHtml, now: () => now },
    );
  const put = (name: string, text: string, age = 5000) => {
    files.texts.set(`gelen/${name}`, text);
    files.times.set(`gelen/${name}`, now - age);
  };

  beforeEach(() => {
    files = memoryFiles();
    applied = [];
  });

  // The store's gates: items go in only while it saves, and leave the inbox only once it keeps their change.
  test.each<[string, boolean, boolean[], number, string[]]>([
    ['a store that does not save leaves the inbox as it is', false, [], 0, ['gelen/a.md', 'gelen/b.md']],
    ['a change not kept yet leaves the files for a later scan', true, [false], 1, ['gelen/a.md', 'gelen/b.md']],
    ['kept at the next scan, the files go without a second import', true, [false, true], 1, []],
    ['kept at once, the files go', true, [true], 1, []],
  ])('%s', async (_name, saving, keptAnswers, imports, left) => {
    put('a.md', '# A');
    put('b.md', '# B');
    const answers = [...keptAnswers];
    const gated = () =>
      scanInbox(
        (items) => {
          applied.push(items);
          return [];
        },
        { files, toHtml, now: () => now, saving: () => saving, kept: async () => answers.shift() ?? false },
      );
    await gated();
    if (keptAnswers.length > 1) await gated();
    expect([applied.length, [...files.texts.keys()].filter((k) => k.startsWith('gelen/')).sort()]).toEqual([imports, left]);
  });

  test('takes settled .md files only, applies them together, deletes them and moves failures', async () => {
    put('claude-1-1.md', '# A');
    put('claude-2-1.MD', 'isaretle: X\n- y');
    put('fresh.md', '# Young', 1499);
    put('.hidden.md', '# H');
    put('notes.txt', 'x');
    put('claude-3-1.md.tmp', 'x');
    files.folders.add('gelen/sub.md');

    expect(await scan(['claude-2-1.MD'])).toBe(1);
    expect(files.folders.has('gelen')).toBe(true);
    expect(applied.map((items) => items.map((i) => i.file))).toEqual([['claude-1-1.md', 'claude-2-1.MD']]);
    expect([...files.texts.keys()].sort()).toEqual([
      'gelen/.hidden.md',
      'gelen/claude-3-1.md.tmp',
      'gelen/fresh.md',
      'gelen/hatali/claude-2-1.2026-03-05T13-05-48-123Z.md',
      'gelen/notes.txt',
    ]);
    expect(files.texts.get('gelen/hatali/claude-2-1.2026-03-05T13-05-48-123Z.md')).toBe('isaretle: X\n- y');
  });

  test('a file imported before is deleted without a second import; failed removals are retried', async () => {
    put('a.md', '# A');
    files.fail.add('remove:gelen/a.md');
    expect(await scan()).toBe(1);
    files.fail.clear();
    expect(await scan()).toBe(0);
    expect(applied).toHaveLength(1);
    expect(files.texts.size).toBe(0);
  });

  test('an unreadable file, an unknown time and an empty or unlistable folder', async () => {
    put('a.md', '# A');
    files.times.delete('gelen/a.md');
    put('b.md', '# B');
    files.fail.add('read:gelen/b.md');
    expect(await scan()).toBe(1);
    expect([...files.texts.keys()]).toEqual(['gelen/b.md']);
    files.fail.add('list:gelen');
    expect(await scan()).toBe(0);
  });

  test('a file larger than any item fails from its status, unread; one that grew since is left for the next scan', async () => {
    const largest = 16 * 1024 * 1024 + 64 * 1024;
    put('a-big.md', '# Big');
    files.sizes.set('gelen/a-big.md', 128 * 1024 * 1024);
    put('b-edge.md', '# Edge');
    files.sizes.set('gelen/b-edge.md', largest);
    put('c-over.md', '# Over');
    files.sizes.set('gelen/c-over.md', largest + 1);
    // Its status still reports the size it had; its text is now one byte over.
    put('d-grew.md', `# Grew\n${'x'.repeat(largest - 6)}`);
    files.sizes.set('gelen/d-grew.md', 10);

    expect(await scan()).toBe(1);
    expect(applied.map((items) => items.map((i) => i.file))).toEqual([['b-edge.md']]);
    expect(files.log.filter((op) => op.startsWith('read:'))).toEqual(['read:gelen/b-edge.md', 'read:gelen/d-grew.md']);
    expect([...files.texts.keys()].sort()).toEqual([
      'gelen/d-grew.md',
      'gelen/hatali/a-big.2026-03-05T13-05-48-123Z.md',
      'gelen/hatali/c-over.2026-03-05T13-05-48-123Z.md',
    ]);
    expect(loadSeen().map((key) => key.split(':')[0])).toEqual(['b-edge.md']);

    // Only oversized files in the folder: they still go to the failure folder.
    files.texts.delete('gelen/d-grew.md');
    put('e-big.md', '# Big');
    files.sizes.set('gelen/e-big.md', largest + 1);
    expect(await scan()).toBe(0);
    expect(files.texts.has('gelen/hatali/e-big.2026-03-05T13-05-48-123Z.md')).toBe(true);
  });

  test('a scan that starts while another runs does nothing', async () => {
    put('a.md', '# A');
    const [first, second] = await Promise.all([scan(), scan()]);
    expect([first, second]).toEqual([1, 0]);
  });

  describe('an item that breaks', () => {
    const scanWith = (toItemHtml: (md: string) => string, apply = (items: InboxItem[]) => (applied.push(items), [])) =>
      scanInbox(apply, { files, toHtml: toItemHtml, now: () => now });

    test('fails alone: it goes to the failure folder under its marker name, the others are applied', async () => {
      put('a.md', '# A\nfine');
      put('b.md', '# B\nboom');
      put('c.md', '# C\nfine');
      const picky = (md: string) => {
        if (md.includes('boom')) throw new RangeError('Maximum call stack size exceeded');
        return toHtml(md);
      };
      expect(await scanWith(picky)).toBe(2);
      expect(applied.map((items) => items.map((i) => i.file))).toEqual([['a.md', 'c.md']]);
      expect([...files.texts.keys()]).toEqual(['gelen/hatali/b.2026-03-05T13-05-48-123Z.md']);
      expect(loadSeen().map((key) => key.split(':')[0])).toEqual(['a.md', 'c.md']);
    });

    test('a quote nested 20,000 deep is imported like any other item', async () => {
      put('deep.md', `# Deep\n${'>'.repeat(20_000)} x`);
      expect(await scanWith(markdownToHtml)).toBe(1);
      expect(applied[0][0].body.match(/<blockquote>/g)).toHaveLength(32);
      expect(files.texts.size).toBe(0);
    });

    test('a scan that breaks off resolves to 0 and leaves its files to the next one', async () => {
      put('a.md', '# A');
      const broken = () => {
        throw new Error('store gone');
      };
      await expect(scanWith(toHtml, broken)).resolves.toBe(0);
      expect([...files.texts.keys()]).toEqual(['gelen/a.md']);
      expect(await scanWith(toHtml)).toBe(1);
      expect(files.texts.size).toBe(0);
    });
  });

  test('the marker name keeps the stem and turns the time into a file name', () => {
    expect(failureMarkerName('claude-1-2.MD', new Date(now))).toBe('claude-1-2.2026-03-05T13-05-48-123Z.md');
  });
});
