import { visibleRows } from './rowWindow';

describe('visibleRows', () => {
  test.each([
    ['a short list is drawn whole', 0, 600, 58, 199, { first: 0, last: 199 }],
    ['from 200 rows on, at the top: the view and a margin below', 0, 600, 58, 200, { first: 0, last: 14 }],
    ['scrolled: a margin on both sides', 100 * 58, 600, 58, 2000, { first: 97, last: 114 }],
    ['taller rows: fewer of them', 100 * 64, 600, 64, 2000, { first: 97, last: 113 }],
    ['at the end: never past the last row', 1995 * 58, 600, 58, 2000, { first: 1992, last: 2000 }],
    ['scrolled beyond a list that just got shorter', 1500 * 58, 600, 58, 300, { first: 300, last: 300 }],
  ])('%s', (_, top, height, rowHeight, count, range) => {
    expect(visibleRows(top, height, count, rowHeight)).toEqual(range);
  });
});
