import { describe, expect, it } from 'vitest';
import { deleteDomain } from './domainOperations';
import { addNote, updateNote } from './noteOperations';
import { dataOf } from './recordStore';
import { StoreSerializer } from './serialize';
import { domain, folder, note, storeState } from './testFixtures';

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
