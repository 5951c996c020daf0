import { beforeEach, describe, expect, test } from 'vitest';
import { readLocal, writeLocal } from '../desktop/localStore';
import { saveSettings } from '../store/records/settings';
import { note } from '../store/records/testFixtures';
import { SharePublisher, wasOnKey, type ShareRecords } from './sharePublisher';
import { memoryFiles, type MemoryFiles } from './testFixtures';

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('SharePublisher', () => {
  let files: MemoryFiles;
  let clock: number;
  let publisher: SharePublisher;
  let records: ShareRecords;
  const stamp = (path: string) => (JSON.parse(files.texts.get(path) ?? '{}') as { guncelleme?: string }).guncelleme;
  const writes = () => files.log.filter((l) => l.startsWith('write:'));

  beforeEach(() => {
    files = memoryFiles();
    clock = Date.parse('2026-02-01T10:00:00.000Z');
    publisher = new SharePublisher({ files, toMarkdown: (h) => h, inboxFolder: () => '~/gelen', now: () => clock, inShell: () => true });
    records = { notes: [note('a', { title: 'A', body: 'x' })], folders: [], domains: [] };
  });

  test('with sharing on, both files are written through their temporary names, then only when they change', async () => {
    saveSettings({ claudeLink: true });
    publisher.publishShare(records);
    await settle();
    expect(files.log).toEqual([
      'write:dizin.json.tmp',
      'write:paylasim.json.tmp',
      'rename:dizin.json.tmp',
      'rename:paylasim.json.tmp',
    ]);
    expect([...files.texts.keys()].sort()).toEqual(['dizin.json', 'paylasim.json']);
    expect(readLocal(wasOnKey)).toBe('1');

    clock += 60_000;
    publisher.publishShare({ ...records, notes: [...records.notes] });
    await settle();
    expect(writes()).toHaveLength(2);
    expect(stamp('paylasim.json')).toBe('2026-02-01T10:00:00.000Z');

    publisher.publishShare({ ...records, notes: [note('a', { title: 'A', body: 'y' })] });
    await settle();
    expect(writes()).toEqual(['write:dizin.json.tmp', 'write:paylasim.json.tmp', 'write:paylasim.json.tmp']);
    expect(stamp('paylasim.json')).toBe('2026-02-01T10:01:00.000Z');
    expect(stamp('dizin.json')).toBe('2026-02-01T10:00:00.000Z');
  });

  test('a failed write or rename is tried again at the next publish', async () => {
    saveSettings({ claudeLink: true });
    files.fail.add('rename:paylasim.json.tmp');
    publisher.publishShare(records);
    await settle();
    expect(files.texts.has('paylasim.json')).toBe(false);
    files.fail.clear();
    publisher.publishShare(records);
    await settle();
    expect(files.texts.has('paylasim.json')).toBe(true);
  });

  test('a file deleted by hand comes back only when the content changes; one removed by the publisher at once', async () => {
    saveSettings({ claudeLink: true });
    publisher.publishShare(records);
    await settle();
    files.texts.delete('paylasim.json');
    publisher.publishShare(records);
    await settle();
    expect(files.texts.has('paylasim.json')).toBe(false);
    await publisher.removeShareFiles({ share: true });
    publisher.publishShare(records);
    await settle();
    expect(files.texts.has('paylasim.json')).toBe(true);
  });

  test('switching off removes both files once and forgets what was written', async () => {
    saveSettings({ claudeLink: true });
    publisher.publishShare(records);
    await settle();
    saveSettings({ claudeLink: false });
    publisher.publishShare(records);
    await settle();
    expect(files.texts.size).toBe(0);
    expect(readLocal(wasOnKey)).toBeNull();
    const before = files.log.length;
    publisher.publishShare(records);
    await settle();
    expect(files.log.length).toBe(before);
    saveSettings({ claudeLink: true });
    publisher.publishShare(records);
    await settle();
    expect(files.texts.size).toBe(2);
  });

  test('a failed removal keeps the key, so the next step removes the file after all', async () => {
    saveSettings({ claudeLink: true });
    publisher.publishShare(records);
    await settle();
    saveSettings({ claudeLink: false });
    files.fail.add('remove:paylasim.json');
    publisher.publishShare(records);
    await settle();
    expect(readLocal(wasOnKey)).toBe('1');
    files.fail.clear();
    publisher.publishShare(records);
    await settle();
    expect(files.texts.has('paylasim.json')).toBe(false);
    expect(readLocal(wasOnKey)).toBeNull();
  });

  test('a key left from an earlier run removes the files; a removal never overtakes a write begun before it', async () => {
    writeLocal(wasOnKey, '1');
    files.texts.set('paylasim.json', 'old');
    files.texts.set('dizin.json', 'old');
    publisher.publishShare(records);
    await settle();
    expect(files.texts.size).toBe(0);

    saveSettings({ claudeLink: true });
    publisher.publishShare(records);
    saveSettings({ claudeLink: false });
    publisher.publishShare(records);
    await settle();
    expect(files.texts.size).toBe(0);
  });

  test('outside the shell nothing is written', async () => {
    saveSettings({ claudeLink: true });
    const outside = new SharePublisher({ files, toMarkdown: (h) => h, inboxFolder: () => '', inShell: () => false });
    outside.publishShare(records);
    await settle();
    expect(files.log).toEqual([]);
  });
});
