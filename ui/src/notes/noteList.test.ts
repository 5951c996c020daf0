import { note } from '../store/records/testFixtures';
import { archiveView, trashView } from '../store/types';
import { buildNoteList, clickRow, countersOf, countNotes, ListedNotes, matchesSearch } from './noteList';

const ids = (list: { id: string }[]) => list.map((n) => n.id);

describe('the note list', () => {
  const notes = [
    note('a', { folderId: 'f1', updated: 5 }),
    note('b', { folderId: null, updated: 9, pinned: true }),
    note('c', { folderId: 'f1', updated: 5, body: '<p>Toplantı <b>Ankara</b></p>' }),
    note('d', { archived: true, updated: 7, pinned: true }),
    note('e', { deleted: true, archived: true, updated: 8 }),
    note('f', { deleted: true, updated: 1, folderId: 'f1' }),
    note('g', { folderId: 'f2', updated: 3, title: '' }),
  ];
  const folders = [{ id: 'f1', name: 'İş', parentId: null }];

  it.each([
    ['all notes', null, ['b'], ['a', 'c', 'g'], 'Tüm notlar', 'Bu klasörde not yok.'],
    ['a folder, direct notes only', 'f1', [], ['a', 'c'], 'İş', 'Bu klasörde not yok.'],
    ['a folder that is gone', 'f2', [], ['g'], 'Notlar', 'Bu klasörde not yok.'],
    ['the archive, pinned in one group', archiveView, [], ['d'], 'Arşiv', 'Arşiv boş.'],
    ['the trash, archived or not', trashView, [], ['e', 'f'], 'Silinenler', 'Çöp kutusu boş.'],
  ])('%s', (_name, view, pinned, main, label, empty) => {
    const list = buildNoteList(notes, folders, view, '');
    expect([ids(list.pinned), ids(list.main), list.label, list.empty]).toEqual([pinned, main, label, empty]);
    expect(list.labelIsKey).toBe(view !== 'f1');
  });

  it('sorts newest first and keeps the store order for equal times', () => {
    expect(ids(buildNoteList(notes, folders, 'f1', '').main)).toEqual(['a', 'c']);
  });

  it.each([
    ['title, any case', 'B', ['b']],
    ['body text, not markup', 'ANKARA', ['c']],
    ['markup is not text', '<b>', []],
    ['one blank', ' ', ['c']],
  ])('searches by %s', (_name, query, found) => {
    const list = buildNoteList(notes, folders, null, query);
    expect([...ids(list.pinned), ...ids(list.main)]).toEqual(found);
  });

  it('never joins the words of two blocks', () => {
    const listed = [note('t', { body: '<ul><li>Ankara</li><li>Bursa</li></ul>' })];
    expect(ids(buildNoteList(listed, [], null, 'ankarabursa').main)).toEqual([]);
    expect(ids(buildNoteList(listed, [], null, 'bursa').main)).toEqual(['t']);
  });

  it('finds a locked note by its title only', () => {
    const locked = [note('Kasa', { locked: true, body: 'gizli plan' })];
    expect(ids(buildNoteList(locked, [], null, 'plan').main)).toEqual([]);
    expect(ids(buildNoteList(locked, [], null, 'kasa').main)).toEqual(['Kasa']);
  });

  it('counts from all notes, direct folder members only', () => {
    const c = countNotes(notes);
    expect([c.all, c.archive, c.trash, c.byFolder.get('f1'), c.byFolder.get('f2')]).toEqual([4, 1, 2, 2, 1]);
  });
});

describe('a click on a row', () => {
  const order = ['a', 'b', 'c', 'd'];
  const plain = { toggle: false, range: false };

  it.each([
    ['toggle adds', { ids: ['a'], anchor: 'a' }, 'c', { toggle: true, range: false }, ['a', 'c'], 'c', false],
    ['toggle removes the only one', { ids: ['a'], anchor: 'a' }, 'a', { toggle: true, range: false }, [], 'a', false],
    ['shift selects a range, anchor stays', { ids: ['x'], anchor: 'd' }, 'b', { toggle: false, range: true }, ['b', 'c', 'd'], 'd', false],
    ['shift to the anchor itself', { ids: [], anchor: 'b' }, 'b', { toggle: false, range: true }, ['b'], 'b', false],
    ['shift with an unlisted anchor opens', { ids: ['zz'], anchor: 'zz' }, 'b', { toggle: false, range: true }, [], 'b', true],
    ['plain click opens and clears', { ids: ['a', 'b'], anchor: 'a' }, 'c', plain, [], 'c', true],
  ])('%s', (_name, before, id, keys, selected, anchor, open) => {
    const out = clickRow({ ids: new Set(before.ids), anchor: before.anchor }, id, order, keys);
    expect([[...out.ids], out.anchor, out.open]).toEqual([selected, anchor, open]);
  });
});

describe('the remembered search lists', () => {
  const notes = [
    note('a', { title: 'ΑΣ plan', updated: 3 }),
    note('b', { title: 'ΑΣΑ', updated: 2 }),
    note('c', { title: 'başka', body: '<p>plan b</p>', updated: 1 }),
    note('d', { title: 'kasa', body: '<p>gizli plan</p>', locked: true, updated: 0 }),
  ];
  // One note at a time, as the rule reads.
  const bySearch = (query: string) => notes.filter((n) => matchesSearch(n, query)).map((n) => n.id);

  it('give what a note-by-note search gives while the text is typed and taken back', () => {
    const memory = new ListedNotes();
    // Includes texts that would match across a title and a body, or across two notes, if they were joined.
    for (const query of ['p', 'pl', 'plan', 'pla', 'Σ', 'ΑΣ', 'ΑΣΑ', 'ΑΣ', 'ς', 'kaplan', 'nb', 'başkaplan', 'a\u0000', '\u0001', 'gizli', 'kasa', '']) {
      const listed = buildNoteList(notes, [], null, query, memory);
      expect([query, [...ids(listed.pinned), ...ids(listed.main)]]).toEqual([query, bySearch(query)]);
    }
  });

  it('start afresh for a new notes array or another view', () => {
    const memory = new ListedNotes();
    expect(ids(buildNoteList(notes, [], null, 'plan', memory).main)).toEqual(['a', 'c']);
    const changed = [note('d', { title: 'plan d', updated: 9 }), ...notes];
    expect(ids(buildNoteList(changed, [], null, 'plan', memory).main)).toEqual(['d', 'a', 'c']);
    expect(ids(buildNoteList(changed, [], trashView, 'plan', memory).main)).toEqual([]);
  });
});

describe('the lists after a change to a few notes in their places', () => {
  const start = [
    note('a', { folderId: 'f1', updated: 5 }),
    note('b', { updated: 9, pinned: true }),
    note('c', { folderId: 'f1', updated: 5 }),
    note('d', { archived: true, updated: 7 }),
    note('e', { deleted: true, updated: 8, folderId: 'f1' }),
    note('f', { updated: 5 }),
    note('g', { updated: 2, pinned: true }),
    note('h', { updated: 'bad' as unknown as number }),
  ];
  const change = (notes: typeof start, changes: Record<string, object>) =>
    notes.map((n) => (changes[n.id] ? { ...n, ...changes[n.id] } : n));
  const views = [null, 'f1', archiveView, trashView];

  // Each row changes the notes of the row before it, so the remembered lists are patched over and over.
  it.each([
    ['a key in the newest note', { b: { body: '<p>x</p>', updated: 10 } }],
    ['a key in an old note, which moves up', { g: { body: '<p>y</p>', updated: 11 } }],
    ['the same time as another note, ordered by place', { f: { updated: 11 } }, { a: { updated: 11 } }],
    ['the same time, the later place changed last', { a: { updated: 11 } }, { f: { updated: 11 } }, { c: { updated: 11 } }],
    ['a pin and an unpin at once', { a: { pinned: true }, b: { pinned: false } }],
    ['to the archive and back out of it', { c: { archived: true } }, { d: { archived: false } }],
    ['to the trash and restored', { f: { deleted: true } }, { e: { deleted: false } }],
    ['into a folder and out of it', { h: { folderId: 'f1' } }, { a: { folderId: null } }],
    ['a time that is no number', { g: { updated: null } }],
    ['a body typed into until it matches the search, then no more', { f: { body: '<p>Ankara</p>', updated: 12 } }, { f: { body: '<p>Ank</p>', updated: 13 } }],
  ])('%s gives what a fresh build gives, in every view', (_name, ...steps) => {
    const memories = views.map(() => new ListedNotes());
    let notes = start;
    const check = () =>
      views.forEach((view, i) => {
        const patched = buildNoteList(notes, [], view, '', memories[i]);
        const fresh = buildNoteList(notes, [], view, '');
        expect([view, ids(patched.pinned), ids(patched.main)]).toEqual([view, ids(fresh.pinned), ids(fresh.main)]);
        // The lists found for a search follow the changed notes too.
        for (const query of ['a', 'ankara']) {
          const found = buildNoteList(notes, [], view, query, memories[i]);
          const afresh = buildNoteList(notes, [], view, query);
          expect([query, ids(found.pinned), ids(found.main)]).toEqual([query, ids(afresh.pinned), ids(afresh.main)]);
        }
      });
    check();
    for (const step of steps) {
      notes = change(notes, step as Record<string, object>);
      check();
      expect(countersOf(notes)).toEqual(countNotes(notes));
    }
  });

  it('keep the same counters for a change of text alone', () => {
    const before = countersOf(start);
    const typed = change(start, { a: { body: '<p>yeni</p>', updated: 12 } });
    expect(countersOf(typed)).toBe(before);
    const moved = change(typed, { a: { folderId: null } });
    expect(countersOf(moved).byFolder.get('f1')).toBe(1);
    expect(countersOf(typed).byFolder.get('f1')).toBe(2);
  });
});
