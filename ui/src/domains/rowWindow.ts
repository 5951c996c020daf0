// Long tables draw only the rows in and near the view; empty rows of the same height stand in for the others,
// so the scroll range and the scroll bar are those of the whole list.
import { useLayoutEffect, useState, type RefObject } from 'react';

// Below this many rows every row is drawn.
export const windowFrom = 200;
// The height of a table row with two-line date cells; windowed tables hold every row at it.
export const rowHeight = 58;
const overscan = 6;

export interface RowRange {
  first: number;
  last: number;
}

export function visibleRows(scrollTop: number, viewHeight: number, count: number): RowRange {
  if (count < windowFrom) return { first: 0, last: count };
  const first = Math.max(0, Math.floor(scrollTop / rowHeight) - overscan);
  const last = Math.min(count, Math.ceil((scrollTop + viewHeight) / rowHeight) + overscan);
  return { first: Math.min(first, last), last };
}

export function useRowWindow(scroller: RefObject<HTMLElement | null>, count: number): RowRange {
  const [view, setView] = useState({ top: 0, height: 1000 });
  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element) return;
    const measure = () => setView({ top: element.scrollTop, height: element.clientHeight || 1000 });
    measure();
    element.addEventListener('scroll', measure, { passive: true });
    const resized = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    resized?.observe(element);
    return () => {
      element.removeEventListener('scroll', measure);
      resized?.disconnect();
    };
  }, [scroller]);
  return visibleRows(view.top, view.height, count);
}
