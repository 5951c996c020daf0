import { describe, expect, test } from 'vitest';
import { mergeNotes } from '../store/records/noteOperations';
import { folder, note, storeState } from '../store/records/testFixtures';
import type { Folder, MergePlan, Note } from '../store/types';
import { parseInboxItem } from './inboxItem';
import { planInboxMerge } from './inboxPlan';

const now = 1_800_000_000_000;
const task = (text: string, checked = false) =>
  `<li data-type="taskItem" data-checked="${checked}"><label><input type="checkbox"><span></span></label><div><p>${text}</p></div></li>`;
const tasks = (...items: string[]) => `<ul data-type="taskList">${items.join('')}</ul>`;

// The body converter of these tests: a task line becomes a task item, any other text one paragraph.
function toHtml(markdown: string): string {
  const lines = markdown.split('\n');
  if (lines.every((l) => l.startsWith('- [ ] '))) return tasks(...lines.map((l) => task(l.slice(6))));
  return `<p>${markdown}</p>`;
}

function plan(files: [string, string][], notes: Note[] = [], folders: Folder[] = []) {
  const counts: Record<string, number> = {};
  const makeId = (prefix: string) => `${prefix}-${(counts[prefix] = (counts[prefix] ?? 0) + 1)}`;
  const items = files.map(([name, text]) => parseInboxItem(name, text, toHtml));
  return planInboxMerge(items, notes, folders, makeId, now);
}

const named = (name: string, id: string, parentId: string | null = null): Folder => ({ ...folder(id, parentId), name });
const folderNames = (p: MergePlan) => (p.folders ?? []).map((f) => [f.name, f.parentId]);

describe('planInboxMerge: new notes and folders', () => {
  test('a new note is a complete record in the folder its header names; later items are older', () => {
    const p = plan([['1.md', 'klasor: Projeler\n# A\nx'], ['2.md', '# B\ny'], ['3.md', '# C\nz']], [], [named('Projeler', 'f-p')]);
    expect(p.notes?.map((n) => [n.title, n.body, n.folderId, n.updated])).toEqual([
      ['A', '<p>x</p>', 'f-p', now],
      ['B', '<p>y</p>', 'f-1', now - 1],
      ['C', '<p>z</p>', 'f-1', now - 2],
    ]);
    expect(p.notes?.[0]).toEqual({
      id: 'n-1', title: 'A', body: '<p>x</p>', tags: [], pinned: false, locked: false, enc: null, deleted: false,
      archived: false, reminder: null, color: null, folderId: 'f-p', updated: now,
    });
    // One "Claude" folder for both notes without a header.
    expect(folderNames(p)).toEqual([['Claude', null]]);
  });

  test.each([
    ['a path is found by its folder path', 'müşteriler / ACME', [named('Müşteriler', 'm'), named('Acme', 'a', 'm')], 'a', []],
    ['a slash without blanks is read as a path', 'Müşteriler/Acme', [named('Müşteriler', 'm'), named('Acme', 'a', 'm')], 'a', []],
    ['a name finds a nested folder when no path or top-level name matches', 'acme', [named('X', 'x'), named('Acme', 'a', 'x')], 'a', []],
    ['a top-level name wins over a nested one', 'acme', [named('X', 'x'), named('Acme', 'n', 'x'), named('Acme', 't')], 't', []],
    ['an unknown folder without the create flag goes to Claude', 'Yok', [], 'f-1', [['Claude', null]]],
    ['an existing nested Claude is the default folder', 'Yok', [named('X', 'x'), named('claude', 'c', 'x')], 'c', []],
  ])('%s', (_label, header, folders, folderId, created) => {
    const p = plan([['1.md', `klasor: ${header}\n# T\n`]], [], folders);
    expect(p.notes?.[0].folderId).toBe(folderId);
    expect(folderNames(p)).toEqual(created);
  });

  test('the create flag makes the missing parts of a path, cut to 60 characters', () => {
    const long = 'u'.repeat(80);
    const fresh = plan([['1.md', `klasor: Müşteriler / Acme\nyeni-klasor: evet\n# T\n`], ['2.md', `klasor: ${long}\nyeni-klasor: e\n# U\n`]]);
    expect(folderNames(fresh)).toEqual([['Müşteriler', null], ['Acme', 'f-1'], ['u'.repeat(60), null]]);
    expect(fresh.notes?.map((n) => n.folderId)).toEqual(['f-2', 'f-3']);
    const partly = plan([['1.md', 'klasor: Müşteriler / Acme\nyeni-klasor: evet\n# T\n']], [], [named('müşteriler', 'm')]);
    expect(folderNames(partly)).toEqual([['Acme', 'm']]);
  });

  test('folders the plan creates are found by its later items: one scan never makes "Claude" twice', () => {
    const p = plan([
      ['1.md', 'klasor: Claude\nyeni-klasor: evet\n# A\n'],
      ['2.md', '# B\n'],
      ['3.md', 'klasor: Yeni / Alt\nyeni-klasor: evet\n# C\n'],
      ['4.md', 'klasor: yeni / alt\nyeni-klasor: evet\n# D\n'],
    ]);
    expect(folderNames(p)).toEqual([['Claude', null], ['Yeni', null], ['Alt', 'f-2']]);
    expect(p.notes?.map((n) => n.folderId)).toEqual(['f-1', 'f-1', 'f-3', 'f-3']);
  });
});

describe('planInboxMerge: a very deep folder path', () => {
  const depth = 10_000;
  const path = Array.from({ length: depth }, (_, i) => `k${i}`);
  const item = (name: string, header: string, title: string): [string, string] => [name, `klasor: ${header}\nyeni-klasor: evet\n# ${title}\n`];

  test('a 10,000-level path is made once as one chain, and found again in the same scan and the next one', () => {
    const p = plan([item('1.md', path.join(' / '), 'A'), item('2.md', path.join('/').toUpperCase(), 'B')]);
    const made = p.folders ?? [];
    expect(made).toHaveLength(depth);
    expect(made.every((f, i) => f.name === path[i] && f.parentId === (i === 0 ? null : made[i - 1].id))).toBe(true);
    const last = made[depth - 1].id;
    expect(p.notes?.map((n) => n.folderId)).toEqual([last, last]);

    const next = plan([item('3.md', path.join(' / '), 'C'), item('4.md', [...path.slice(0, -1), 'yeni'].join(' / '), 'D')], [], made);
    expect(folderNames(next)).toEqual([['yeni', made[depth - 2].id]]);
    expect(next.notes?.[0].folderId).toBe(last);
  });
});

describe('planInboxMerge: appends and ticks', () => {
  const open = note('open', { title: 'Alışveriş', body: tasks(task('Süt al'), task('Ekmek')), updated: 10 });

  test('an append goes to the newest candidate with that title; without one it becomes a new note', () => {
    const older = note('old', { title: 'alışveriş', updated: 5 });
    const locked = note('locked', { title: 'Gizli', locked: true, updated: 50 });
    const p = plan([['1.md', 'ekle: ALIŞVERİŞ\n\nek'], ['2.md', 'ekle: Gizli\nklasor: Arşiv\n\nmetin']], [older, open, locked], [named('Arşiv', 'a')]);
    expect(p.appends).toEqual({ open: '<p>ek</p>' });
    expect(p.notes?.map((n) => [n.title, n.body, n.folderId])).toEqual([['Gizli', '<p>metin</p>', 'a']]);
    // Two of the same title and the same time: the first in store order.
    const twin = note('twin', { title: 'Alışveriş', updated: 10 });
    expect(plan([['1.md', 'ekle: Alışveriş\n\nek']], [open, twin]).appends).toEqual({ open: '<p>ek</p>' });
    expect(plan([['1.md', 'ekle: Alışveriş\n\nek']], [twin, open]).appends).toEqual({ twin: '<p>ek</p>' });
  });

  test('items of one scan build on each other: create, append, tick inside the new note', () => {
    const p = plan([['1.md', '# Plan\n- [ ] a'], ['2.md', 'ekle: plan\n\n- [ ] b'], ['3.md', 'isaretle: PLAN\n- b']]);
    expect(p.notes).toHaveLength(1);
    expect(p.notes?.[0].body).toBe(tasks(task('a')) + tasks(task('b', true)));
    expect(p.failed).toEqual([]);
  });

  test('appends and ticks of one store note merge in item order', () => {
    const p = plan([['1.md', 'ekle: Alışveriş\n\n- [ ] Süt al'], ['2.md', 'isaretle: Alışveriş\n- süt al'], ['3.md', 'ekle: Alışveriş\n\n- [ ] Süt al']], [open]);
    expect(p.failed).toEqual([]);
    const merged = mergeNotes(storeState({ notes: [open] }), p, now).notes[0].body;
    // The tick runs after the first append and before the second, so only the Süt al of the second stays open.
    expect(merged).toBe(tasks(task('Süt al', true), task('Ekmek')) + tasks(task('Süt al', true)) + tasks(task('Süt al')));
  });

  test('two ticks of one note chain their changes', () => {
    const p = plan([['1.md', 'isaretle: Alışveriş\n- Süt al'], ['2.md', 'isaretle: Alışveriş\n- Ekmek']], [open]);
    expect(mergeNotes(storeState({ notes: [open] }), p, now).notes[0].body).toBe(tasks(task('Süt al', true), task('Ekmek', true)));
  });

  test('an item whose planning breaks fails alone, without the folders it made', () => {
    let ids = 0;
    const makeId = (prefix: string) => {
      ids += 1;
      if (ids === 4) throw new Error('no id');
      return `${prefix}-${ids}`;
    };
    const items = [
      parseInboxItem('1.md', '# A\nx', toHtml),
      parseInboxItem('2.md', 'klasor: Yeni\nyeni klasor: evet\n# B\ny', toHtml),
      parseInboxItem('3.md', '# C\nz', toHtml),
    ];
    const p = planInboxMerge(items, [], [], makeId, now);
    expect(p.failed).toEqual(['2.md']);
    expect(p.notes?.map((n) => n.title)).toEqual(['A', 'C']);
    expect(folderNames(p)).toEqual([['Claude', null]]);
  });

  const appendTask = (name: string): [string, string] => ['1.md', `ekle: Alışveriş\n\n- [ ] ${name}`];
  test.each([
    ['a name matching no task', 'isaretle: Alışveriş\n- Süt al\n- Peynir', [open], []],
    ['no names', 'isaretle: Alışveriş\n', [open], []],
    ['a missing note', 'isaretle: Yok\n- a', [open], []],
    ['a locked note', 'isaretle: Alışveriş\n- Süt al', [{ ...open, locked: true }], []],
    ['an archived note', 'isaretle: Alışveriş\n- Süt al', [{ ...open, archived: true }], []],
    ['a note in the trash', 'isaretle: Alışveriş\n- Süt al', [{ ...open, deleted: true }], []],
    // The names are checked against the body as the store holds it, not with this scan's appends.
    ['a task only an earlier append of the scan brings', 'isaretle: Alışveriş\n- ek görev', [open], [appendTask('ek görev')]],
    ['a held task and one the append brings', 'isaretle: Alışveriş\n- Süt al\n- ek görev', [open], [appendTask('ek görev')]],
  ])('a tick fails as a whole for %s', (_label, text, notes, before: [string, string][]) => {
    const p = plan([...before, ['t.md', text]], notes);
    expect(p.failed).toEqual(['t.md']);
    expect(p.transforms).toEqual({});
    expect(p.notes).toEqual([]);
  });
});

describe('planInboxMerge: notes kept as they were stored', () => {
  test('store notes without a title or a body (absent or null) neither stop the plan nor show as "undefined"', () => {
    const stored = [{ id: 'bare' }, { id: 'nul', title: null, body: null }, { id: 'plan', title: 'Plan' }] as unknown as Note[];
    const p = plan([['1.md', 'ekle: plan\nek'], ['2.md', '# Yeni\nx']], stored);
    expect(p.appends).toEqual({ plan: '<p>ek</p>' });
    expect(p.notes?.map((n) => n.title)).toEqual(['Yeni']);
    expect(mergeNotes(storeState({ notes: stored }), p, now).notes[3]).toMatchObject({ id: 'plan', body: '<p>ek</p>' });
  });
});
