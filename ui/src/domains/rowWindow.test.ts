import { rowHeight, visibleRows, windowFrom } from './rowWindow';

describe('visibleRows', () => {
  test.each([
    ['a short list is drawn whole', 0, 600, windowFrom - 1, { first: 0, last: windowFrom - 1 }],
    ['at the top: the view and a margin below', 0, 600, 2000, { first: 0, last: 17 }],
    ['scrolled: a margin on both sides', 100 * rowHeight, 600, 2000, { first: 94, last: 117 }],
    ['at the end: never past the last row', 1995 * rowHeight, 600, 2000, { first: 1989, last: 2000 }],
    ['scrolled beyond a list that just got shorter', 1500 * rowHeight, 600, 300, { first: 300, last: 300 }],
  ])('%s', (_, top, height, count, range) => {
    expect(visibleRows(top, height, count)).toEqual(range);
  });
});
