// Long tables draw only the rows in and near the view; empty rows of the same height stand in for the others,
// so the scroll range and the scroll bar are those of the whole list.
import { useLayoutEffect, useState, type RefObject } from 'react';

// Below this many rows every row is drawn.
export const windowFrom = 200;
// Rows drawn beyond each edge of the view: enough for a wheel step, few enough to draw quickly.
const overscan = 3;

export interface RowRange {
  first: number;
  last: number;
}

// `rowHeight` is the one height every row of a windowed table is held at.
export function visibleRows(scrollTop: number, viewHeight: number, count: number, rowHeight: number): RowRange {
  if (count < windowFrom) return { first: 0, last: count };
  const first = Math.max(0, Math.floor(scrollTop / rowHeight) - overscan);
  const last = Math.min(count, Math.ceil((scrollTop + viewHeight) / rowHeight) + overscan);
  return { first: Math.min(first, last), last };
}

export interface ScrollView {
  top: number;
  height: number;
  // The inner width; 0 until it has been measured (and where nothing is laid out).
  width: number;
}

// The scroll position and inner size of `scroller`, kept current on scrolling and resizing.
export function useScrollView(scroller: RefObject<HTMLElement | null>): ScrollView {
  const [view, setView] = useState<ScrollView>({ top: 0, height: 1000, width: 0 });
  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element) return;
    const measure = () => {
      const next = { top: element.scrollTop, height: element.clientHeight || 1000, width: element.clientWidth };
      setView((current) =>
        current.top === next.top && current.height === next.height && current.width === next.width ? current : next,
      );
    };
    measure();
    element.addEventListener('scroll', measure, { passive: true });
    const resized = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    resized?.observe(element);
    return () => {
      element.removeEventListener('scroll', measure);
      resized?.disconnect();
    };
  }, [scroller]);
  return view;
}
