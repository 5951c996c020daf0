import { describe, expect, it } from 'vitest';
import { deleteDomain } from '../records/domainOperations';
import { addNote, updateNote } from '../records/noteOperations';
import { dataOf } from './storeFile';
import { StoreSerializer, TextInSlices } from './serialize';
import { textTag } from './journal';
import { domain, folder, note, storeState } from '../records/testFixtures';

describe('cached store text', () => {
  it('equals JSON.stringify byte for byte, before and after changes', () => {
    const serializer = new StoreSerializer();
    let s = storeState({
      notes: [
        note('a', { body: '<p>"tırnak" \\ ters\n\u2028satır 😀 İı</p>', enc: { ct: 'x', iv: 'y', salt: 'z' } }),
        note('b', { deletedAt: undefined, ext: 3 }),
      ],
      folders: [folder('f')],
      domains: [domain(1, { registrar: null, domainPrice: 12.5 })],
      vault: [{ id: 'v', title: '', username: '', password: '\u0000\u001f', url: '', note: '' }],
    });
    const check = () => expect(serializer.serialize(dataOf(s))).toBe(JSON.stringify(dataOf(s)));
    check();
    s = updateNote(s, 'b', { title: 'değişti' }, 5);
    check();
    s = addNote(s, 6);
    s = deleteDomain(s, 1);
    check();
    // Holes and entries that JSON writes as null inside arrays.
    s = { ...s, work: [undefined, () => 1] as never };
    check();
  });
});

describe('store text built in slices', () => {
  const data = dataOf(
    storeState({
      notes: [note('a', { body: '<p>"ş" \\ 😀</p>' }), note('b'), note('c', { tags: ['x'] })],
      folders: [folder('f')],
      domains: [domain(1), domain(2)],
    }),
  );
  const whole = JSON.stringify(data);

  // A slice of one character ends at every record; one larger than the store is a single step.
  it.each([1, 40, 300, whole.length, 10 * whole.length])('slices of %d characters give the same text and tag', (sliceChars) => {
    const slices = new TextInSlices(new StoreSerializer(), data, sliceChars);
    let steps = 0;
    while (!slices.done) {
      slices.step();
      steps++;
      expect(steps).toBeLessThan(200);
    }
    expect(slices.text).toBe(whole);
    expect(slices.tag).toBe(textTag(whole));
    expect(steps > 1).toBe(sliceChars < whole.length);
  });

  it('an empty object is a whole text too', () => {
    const slices = new TextInSlices(new StoreSerializer(), {} as never, 10);
    slices.step();
    expect([slices.done, slices.text, slices.tag]).toEqual([true, '{}', textTag('{}')]);
  });
});
