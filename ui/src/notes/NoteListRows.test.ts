import { note } from '../store/records/testFixtures';
import { inSight } from './NoteList';
import type { NoteGroups } from './noteList';

describe('the rows the note list draws', () => {
  const group = (prefix: string, count: number) => Array.from({ length: count }, (_, i) => note(`${prefix}${i}`));
  const groups = (pinned: number, main: number): NoteGroups => ({
    pinned: group('p', pinned), main: group('m', main), label: 'Tüm notlar', labelIsKey: true, empty: '',
  });
  // Rows are 32 px and labels 30 px: everything that reaches into [from, to] by a row's height is drawn.
  const everything = (g: NoteGroups) => {
    const all: { key: string; top: number }[] = [];
    let top = 0;
    if (g.pinned.length > 0) {
      all.push({ key: 'Sabitlenmiş', top });
      top += 30;
      for (const n of g.pinned) all.push({ key: n.id, top: (top += 32) - 32 });
    }
    all.push({ key: 'Tüm notlar', top });
    top += 30;
    for (const n of g.main) all.push({ key: n.id, top: (top += 32) - 32 });
    return { all, height: top };
  };

  it.each([
    ['the top of a long list', groups(3, 500), -600, 1800],
    ['the middle, pinned ones out of sight', groups(3, 500), 4000, 6400],
    ['an edge that falls on a row boundary', groups(2, 50), 30 + 2 * 32 + 30 + 10 * 32, 30 + 2 * 32 + 30 + 20 * 32],
    ['past the end', groups(0, 40), 5000, 7400],
    ['no pinned notes, the label at the top', groups(0, 10), -600, 600],
    ['an empty list', groups(0, 0), -600, 1800],
  ])('%s', (_name, g, from, to) => {
    const { all, height } = everything(g);
    const drawn = inSight(g, 'Sabitlenmiş', 'Tüm notlar', from, to);
    const key = (item: (typeof drawn.items)[number]) => (item.kind === 'label' ? item.text : item.note.id);
    expect(drawn.items.map((item) => ({ key: key(item), top: item.top }))).toEqual(all.filter((i) => i.top + 32 >= from && i.top <= to));
    expect(drawn.height).toBe(height);
  });
});
