// The open notes as tabs, in the order they were opened; an id that names no note draws no tab. Tabs that do not fit
// scroll sideways: an arrow at an edge says more tabs lie beyond it (a click scrolls them in), the wheel scrolls the
// row, and a tab that becomes active is scrolled into view.
import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type WheelEvent } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import type { Note } from '../store/types';

interface TabBarProps {
  tabs: string[];
  notes: Note[];
  activeNoteId: string | null;
  onActivate: (id: string) => void;
  onClose: (id: string) => void;
}

// The notes the tabs name, by id (the last note of a repeated id): one pass that builds no
// entry for the many notes no tab shows.
function tabNotes(tabs: readonly string[], notes: readonly Note[]): Map<string, Note> {
  const wanted = new Set(tabs);
  const byId = new Map<string, Note>();
  for (const note of notes) if (wanted.has(note.id)) byId.set(note.id, note);
  return byId;
}

// Room the edge arrows take, which a tab scrolled into view stays clear of.
const edgePx = 28;

export const TabBar = memo(function TabBar({ tabs, notes, activeNoteId, onActivate, onClose }: TabBarProps) {
  const t = useTranslate();
  const byId = useMemo(() => tabNotes(tabs, notes), [tabs, notes]);
  const row = useRef<HTMLDivElement>(null);
  const [beyond, setBeyond] = useState({ left: false, right: false });

  const measure = useCallback(() => {
    const el = row.current;
    if (!el) return;
    const left = el.scrollLeft > 1;
    const right = el.scrollLeft + el.clientWidth < el.scrollWidth - 1;
    setBeyond((was) => (was.left === left && was.right === right ? was : { left, right }));
  }, []);

  useEffect(() => {
    const el = row.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, [measure]);

  // The row follows the active tab only when another note becomes active or the tabs change; between those the
  // arrows and the wheel move it, and nothing moves it back. The active tab widening as its title is typed is
  // followed too, but only while the tab's start is in view, so a row scrolled away from it stays where it is.
  const shownIds = tabs.filter((id) => byId.has(id)).join('\n');
  const activeTitle = activeNoteId ? (byId.get(activeNoteId)?.title ?? '') : '';
  const reveal = useCallback((onlyIfStartShows: boolean) => {
    const el = row.current;
    const active = el?.querySelector<HTMLElement>('.tab.active');
    if (!el || !active) return;
    const box = el.getBoundingClientRect();
    const tab = active.getBoundingClientRect();
    if (onlyIfStartShows && (tab.left < box.left || tab.left >= box.right - edgePx)) return;
    const roomLeft = el.scrollLeft > 0 || tab.left < box.left ? edgePx : 0;
    if (tab.left < box.left + roomLeft) el.scrollLeft -= box.left + roomLeft - tab.left;
    else if (tab.right > box.right - edgePx && el.scrollWidth > el.clientWidth) {
      el.scrollLeft += Math.min(tab.right - (box.right - edgePx), tab.left - (box.left + edgePx));
    }
  }, []);
  useLayoutEffect(() => reveal(false), [reveal, activeNoteId, shownIds]);
  useLayoutEffect(() => reveal(true), [reveal, activeTitle]);
  // Titles change the row's width without resizing it, so the arrows are measured after every render; measuring
  // never scrolls.
  useLayoutEffect(measure);

  const scrollBy = (direction: -1 | 1) => {
    const el = row.current;
    if (el) el.scrollBy({ left: direction * Math.max(120, el.clientWidth * 0.6), behavior: 'smooth' });
  };
  // A mouse wheel turns up and down; the row has only one way to go.
  const onWheel = (event: WheelEvent<HTMLDivElement>) => {
    const el = row.current;
    if (!el || event.deltaX !== 0 || el.scrollWidth <= el.clientWidth) return;
    el.scrollLeft += event.deltaY;
  };

  return (
    <div className="tab-bar">
      <div className="tab-row" ref={row} onScroll={measure} onWheel={onWheel}>
        {tabs.map((id) => {
          const note = byId.get(id);
          if (!note) return null;
          return (
            <div
              key={id}
              className={id === activeNoteId ? 'tab active' : 'tab'}
              role="tab"
              aria-selected={id === activeNoteId}
              onClick={() => onActivate(id)}
            >
              <Icon name={note.locked ? 'lock' : 'notes'} size={12} />
              <span className="tab-t" style={note.color ? { color: note.color } : undefined}>
                {note.title || t('Başlıksız')}
              </span>
              <button
                type="button"
                className="tab-x"
                aria-label={t('Sekmeyi kapat')}
                onClick={(e) => {
                  e.stopPropagation();
                  onClose(id);
                }}
              >
                <Icon name="close" size={12} />
              </button>
            </div>
          );
        })}
      </div>
      {beyond.left && (
        <button type="button" className="tab-more left" aria-label={t('Önceki sekmeler')} onClick={() => scrollBy(-1)}>
          <Icon name="chevron-left" size={14} />
        </button>
      )}
      {beyond.right && (
        <button type="button" className="tab-more right" aria-label={t('Sonraki sekmeler')} onClick={() => scrollBy(1)}>
          <Icon name="chevron-right" size={14} />
        </button>
      )}
    </div>
  );
});
