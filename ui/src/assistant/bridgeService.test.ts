import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { holdEdits } from '../store/records/heldEdits';
import { saveSettings } from '../store/records/settings';
import { note } from '../store/records/testFixtures';
import type { MergePlan, Note } from '../store/types';
import { installManualInbox, startBridgeService, type StoreRecords } from './bridgeService';
import { SharePublisher } from './sharePublisher';
import { setSharing } from './sharing';
import { memoryFiles, type MemoryFiles } from './testFixtures';

const toHtml = (md: string) => `<p>${md}</p>`;

function storeDouble(notes: Note[] = []) {
  const state: StoreRecords = { notes, folders: [], domains: [] };
  const plans: MergePlan[] = [];
  return {
    plans,
    read: () => state,
    mergeNotes: (plan: MergePlan) => plans.push(plan),
    makeId: (prefix: string) => `${prefix}-${plans.length}`,
  };
}

describe('startBridgeService', () => {
  let files: MemoryFiles;
  let publisher: SharePublisher;
  let published: number[];

  beforeEach(() => {
    vi.useFakeTimers();
    files = memoryFiles();
    publisher = new SharePublisher({ files, toMarkdown: (h) => h, inboxFolder: () => '', inShell: () => true });
    published = [];
    vi.spyOn(publisher, 'publishShare').mockImplementation(() => void published.push(Date.now()));
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  test('ticks at 2.5 s and then every 5 s from the start; it scans only while sharing; the stop ends it all', async () => {
    const start = Date.now();
    const stop = startBridgeService({ ...storeDouble(), publisher, scan: { files, toHtml } });
    await vi.advanceTimersByTimeAsync(10_000);
    expect(published.map((t) => t - start)).toEqual([2500, 5000, 10_000]);
    expect(files.log).toEqual([]);

    saveSettings({ claudeLink: true });
    await vi.advanceTimersByTimeAsync(5000);
    expect(files.log).toContain('mkdir:gelen');
    setSharing(false);
    expect(published).toHaveLength(5);

    stop();
    await vi.advanceTimersByTimeAsync(20_000);
    setSharing(true);
    expect(published).toHaveLength(5);
  });

  test('a tick imports a settled item through one merge and deletes its file', async () => {
    saveSettings({ claudeLink: true });
    files.folders.add('gelen');
    files.texts.set('gelen/claude-1-1.md', '\n# Plan\n\nx\n');
    files.times.set('gelen/claude-1-1.md', Date.now() - 10_000);
    const store = storeDouble();
    const stop = startBridgeService({ ...store, publisher, scan: { files, toHtml } });
    await vi.advanceTimersByTimeAsync(2500);
    // Hashing the file runs outside the fake clock.
    await vi.waitFor(() => expect(files.texts.has('gelen/claude-1-1.md')).toBe(false));
    stop();
    expect(store.plans).toHaveLength(1);
    expect(store.plans[0].notes?.map((n) => [n.title, n.body])).toEqual([['Plan', '<p>x</p>']]);
  });
});

describe('installManualInbox', () => {
  test('imports hand-fed files while sharing is on, answers off while it is off, and is removed again', async () => {
    const store = storeDouble([note('list', { title: 'Liste', body: '<p>x</p>' })]);
    const remove = installManualInbox({ ...store, toHtml });
    const feed = window.__veloraInbox!;
    expect(await feed([{ name: 'a.md', text: '# A' }])).toEqual({ n: 0, failed: [], off: true });
    expect(store.plans).toHaveLength(0);

    saveSettings({ claudeLink: true });
    const files = [
      { name: 'a.md', text: '# A' },
      { name: 'b.md', text: 'isaretle: Liste\n- yok' },
    ];
    expect(await feed(files)).toEqual({ n: 1, failed: ['b.md'] });
    // The applied file counts as seen; the failed one is tried again.
    expect(await feed(files)).toEqual({ n: 0, failed: ['b.md'] });
    expect(store.plans).toHaveLength(2);
    remove();
    expect(window.__veloraInbox).toBeUndefined();
  });

  test("an editor's held keys reach the store before the items are planned over the records", async () => {
    saveSettings({ claudeLink: true });
    const store = storeDouble([note('list', { title: 'Liste', body: '<p>x</p>' })]);
    const order: string[] = [];
    const stopHolding = holdEdits(() => order.push('handed over'));
    const remove = installManualInbox({ ...store, read: () => (order.push('read'), store.read()), toHtml });
    expect(await window.__veloraInbox!([{ name: 'a.md', text: 'ekle: Liste\nson' }])).toEqual({ n: 1, failed: [] });
    expect(order).toEqual(['handed over', 'read']);
    stopHolding();
    remove();
  });

  test('a hand-fed file that cannot be read into a note fails alone', async () => {
    const store = storeDouble();
    const picky = (md: string) => {
      if (md === 'boom') throw new RangeError('Maximum call stack size exceeded');
      return toHtml(md);
    };
    const remove = installManualInbox({ ...store, toHtml: picky });
    saveSettings({ claudeLink: true });
    const files = [
      { name: 'a.md', text: '# A\nboom' },
      { name: 'b.md', text: '# B\nfine' },
    ];
    expect(await window.__veloraInbox!(files)).toEqual({ n: 1, failed: ['a.md'] });
    expect(store.plans[0].notes?.map((n) => n.title)).toEqual(['B']);
    remove();
  });
});
