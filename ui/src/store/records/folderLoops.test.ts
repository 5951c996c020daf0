import { folder } from './testFixtures';
import { loopClosers, withoutFolderLoops } from './folderLoops';
import { readStoreObject } from '../saving/storeFile';
import type { Folder } from '../types';

describe('folder loops', () => {
  it.each<[string, Folder[], string[]]>([
    ['no loop', [folder('a'), folder('b', 'a'), folder('lost', 'gone')], []],
    ['a folder under itself', [folder('a'), folder('c', 'c')], ['c']],
    ['A under B under A: the first folder met again', [folder('A', 'B'), folder('B', 'A')], ['A']],
    ['the same pair in the other store order', [folder('B', 'A'), folder('A', 'B')], ['B']],
    ['a loop reached from a folder hanging below it', [folder('d', 'b'), folder('a', 'b'), folder('b', 'a')], ['b']],
    ['three in a ring entered in the middle', [folder('y', 'z'), folder('x', 'y'), folder('z', 'x')], ['y']],
    ['two loops apart, each broken once', [folder('p', 'q'), folder('q', 'p'), folder('s', 's'), folder('t', 'p')], ['p', 's']],
  ])('%s', (_name, folders, closers) => {
    expect(loopClosers(folders)).toEqual(closers);
    const mended = withoutFolderLoops(folders);
    // Only the closers change, and only their parent.
    expect(mended.map((f) => [f.id, f.name, f.parentId])).toEqual(
      folders.map((f) => [f.id, f.name, closers.includes(f.id) ? null : f.parentId]),
    );
    expect(loopClosers(mended)).toEqual([]);
    if (closers.length === 0) expect(mended).toBe(folders);
  });

  it('walks a long chain that closes on itself', () => {
    const ring = Array.from({ length: 20000 }, (_, i) => folder(`f${i}`, `f${(i + 1) % 20000}`));
    expect(loopClosers(ring)).toEqual(['f0']);
  });

  it('is broken in the records a start or a restore reads, so they are stored without it', () => {
    const read = readStoreObject({ notes: [], domains: [], folders: [folder('A', 'B'), folder('B', 'A'), folder('c', 'c'), folder('d', 'A')] });
    expect(read?.folders.map((f) => [f.id, f.parentId])).toEqual([['A', null], ['B', 'A'], ['c', null], ['d', 'A']]);
  });
});
