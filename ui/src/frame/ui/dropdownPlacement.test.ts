import { dropdownPlace } from './dropdownPlacement';

// A window of 900 × 620 and a list of 200 × 120.
const view = { width: 900, height: 620 };
const list = { width: 200, height: 120 };
const at = (top: number, left = 100) => ({ top, bottom: top + 34, left });

describe('where an open drop-down list goes', () => {
  it.each([
    ['below, with room there', at(100), { top: 139, left: 100 }],
    ['below, when it just fits', at(453), { top: 492, left: 100 }],
    ['above, with no room below', at(480), { top: 355, left: 100 }],
    ['pulled in from the right edge', at(100, 800), { top: 139, left: 692 }],
    ['pulled in from the left edge', at(100, -30), { top: 139, left: 8 }],
  ])('%s', (_name, trigger, expected) => {
    expect(dropdownPlace(trigger, list, view)).toEqual(expected);
  });

  it('takes the roomier side and scrolls when the list fits on neither', () => {
    const tall = { width: 200, height: 700 };
    expect(dropdownPlace(at(100), tall, view)).toEqual({ top: 139, left: 100, maxHeight: 473 });
    expect(dropdownPlace(at(400), tall, view)).toEqual({ top: 8, left: 100, maxHeight: 387 });
  });
});
