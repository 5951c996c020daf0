import { describe, expect, it } from 'vitest';
import { note } from '../../store/records/testFixtures';
import { bodyText } from '../../store/records/noteText';
import type { Note } from '../../store/types';
import { SearchTexts, SliceBuild } from './searchTexts';

// Slices and pauses run only when the test says; a slice has time for three texts.
function harness() {
  const slices: (() => void)[] = [];
  const pauses: (() => void)[] = [];
  const queue = (list: (() => void)[]) => (run: () => void) => {
    list.push(run);
    return () => {
      const at = list.indexOf(run);
      if (at >= 0) list.splice(at, 1);
    };
  };
  const texts = new SearchTexts();
  const slice = queue(slices);
  const build = new SliceBuild(texts, {
    schedule: (run) => {
      let left = 3;
      return slice(() => run(() => --left));
    },
    settle: queue(pauses),
  });
  const runSlices = () => {
    let count = 0;
    while (slices.length > 0) {
      slices.shift()?.();
      count++;
    }
    return count;
  };
  const runPause = () => pauses.shift()?.();
  return { texts, build, slices, pauses, runSlices, runPause };
}

const notes = (count: number): Note[] =>
  Array.from({ length: count }, (_, i) =>
    note(`n-${i}`, { body: `<p>Not ${i}</p><p>İkinci <b>SATIR</b> &amp; ${i}</p>`, updated: 1000 }),
  );

// Whether every searched note's text is ready, and equal to the text made from its body now.
function builtAsWhole(texts: SearchTexts, list: readonly Note[]) {
  return list.every((n) => !texts.build(n)) && list.every((n) => texts.lowerOf(n) === bodyText(n.body).toLowerCase());
}

describe('search texts built in slices', () => {
  it('builds, across several slices, the texts a whole build makes, skipping notes never searched by text', () => {
    const { texts, build, runSlices } = harness();
    const list = [
      ...notes(20),
      note('locked', { locked: true, body: '<p>gizli</p>' }),
      note('trash', { deleted: true }),
      note('archive', { archived: true }),
    ];
    build.follow(list);
    expect(runSlices()).toBeGreaterThan(3);
    expect(texts.size).toBe(20);
    expect(builtAsWhole(texts, list.slice(0, 20))).toBe(true);
    expect(texts.lowerOf(list[3])).toBe('not 3\nİkinci SATIR & 3'.toLowerCase());
    expect(build.running).toBe(false);
  });

  it('gives a note changed during the walk its new text, in front of the walk and behind it', () => {
    const { texts, build, slices, pauses, runSlices, runPause } = harness();
    const list = notes(20);
    build.follow(list);
    slices.shift()?.();
    const changed = [...list];
    changed[0] = { ...list[0], body: '<p>yeni baştaki</p>', updated: 2000 };
    changed[19] = { ...list[19], body: '<p>yeni sondaki</p>', updated: 2000 };
    build.follow(changed);
    runSlices();
    // The walk went on over the new list; the note it had passed waits for the walk after the pause.
    expect(pauses).toHaveLength(1);
    runPause();
    runSlices();
    expect(builtAsWhole(texts, changed)).toBe(true);
    expect([texts.lowerOf(changed[0]), texts.lowerOf(changed[19])]).toEqual(['yeni baştaki', 'yeni sondaki']);
  });

  it('waits for a pause before walking a change that follows a finished walk, and then takes the latest list', () => {
    const { texts, build, slices, pauses, runSlices, runPause } = harness();
    const list = notes(10);
    build.follow(list);
    runSlices();
    const keys = ['a', 'ab', 'abc'].map((body) => list.map((n, i) => (i === 4 ? { ...n, body, updated: 1000 + body.length } : n)));
    for (const next of keys) build.follow(next);
    expect([slices.length, pauses.length]).toEqual([0, 1]);
    runPause();
    runSlices();
    expect(texts.lowerOf(keys[2][4])).toBe('abc');
    expect(builtAsWhole(texts, keys[2])).toBe(true);
  });

  it('drops the texts of removed notes and of notes that became locked, also when removed mid-walk', () => {
    const { texts, build, slices, runSlices, runPause } = harness();
    const list = notes(20);
    build.follow(list);
    slices.shift()?.();
    // n-0 was built in the first slice; removed now, with n-15 ahead of the walk.
    build.follow(list.filter((n) => n.id !== 'n-0' && n.id !== 'n-15'));
    runSlices();
    runPause();
    runSlices();
    expect(texts.size).toBe(18);
    const locked = list.filter((n) => n.id !== 'n-0' && n.id !== 'n-15').map((n) => (n.id === 'n-7' ? { ...n, locked: true } : n));
    build.follow(locked);
    runPause();
    runSlices();
    expect(texts.size).toBe(17);
    expect(builtAsWhole(texts, locked.filter((n) => !n.locked))).toBe(true);
  });

  it('stops, leaving nothing scheduled', () => {
    const { build, slices, pauses } = harness();
    build.follow(notes(20));
    build.stop();
    expect([slices.length, pauses.length, build.running]).toEqual([0, 0, false]);
  });
});
