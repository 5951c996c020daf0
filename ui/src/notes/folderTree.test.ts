import { folder } from '../store/records/testFixtures';
import { folderIndent, folderRows } from './folderTree';

const rows = (list: ReturnType<typeof folderRows>) => list.map((r) => `${r.folder.id}:${r.depth}`);

describe('the folder tree', () => {
  it('walks depth first in store order and leaves out folders whose parent is gone', () => {
    const folders = [folder('a'), folder('b'), folder('a1', 'a'), folder('a1x', 'a1'), folder('a2', 'a'), folder('lost', 'gone')];
    expect(rows(folderRows(folders))).toEqual(['a:0', 'a1:1', 'a1x:2', 'a2:1', 'b:0']);
    expect(folderIndent(2)).toBe(40);
  });

  it('shows a folder under itself at the top, and repeated ids once', () => {
    const folders = [folder('a'), folder('b', 'a'), folder('a', 'b'), folder('c', 'c'), { id: 'b', name: 'again', parentId: null }];
    expect(rows(folderRows(folders))).toEqual(['a:0', 'b:1', 'c:0']);
  });

  it('breaks a loop where it closes, so every folder of it is in the tree', () => {
    // A under B under A, with D below B and E below D.
    const folders = [folder('top'), folder('A', 'B'), folder('B', 'A'), folder('D', 'B'), folder('E', 'D')];
    expect(rows(folderRows(folders))).toEqual(['top:0', 'A:0', 'B:1', 'D:2', 'E:3']);
  });

  it('walks a long chain without running out of stack', () => {
    const chain = Array.from({ length: 20000 }, (_, i) => folder(`f${i}`, i === 0 ? null : `f${i - 1}`));
    expect(folderRows(chain)).toHaveLength(20000);
  });
});
