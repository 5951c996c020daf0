// The scrolling note list: the pinned group, the view's label, the main group, or the view's empty text. Only
// the rows in sight (and a margin around them) are drawn; every row and label has a fixed height, so the list
// knows where each one sits without measuring.
import { useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import type { Note } from '../store/types';
import type { NoteGroups } from './noteList';
import { NoteListRow, type RowHandlers } from './NoteListRow';

interface NoteListProps {
  groups: NoteGroups;
  inTrash: boolean;
  activeNoteId: string | null;
  selected: ReadonlySet<string>;
  draggedId: string | null;
  overId: string | null;
  handlers: RowHandlers;
}

// Kept equal to the heights in notes.css.
export const rowHeight = 32;
export const labelHeight = 30;
const margin = 600;
// Before the first layout (and where nothing is laid out) the list draws this much.
const unmeasuredHeight = 1200;

type Item = { kind: 'label'; text: string; top: number } | { kind: 'row'; note: Note; top: number };

function layout(groups: NoteGroups, pinnedLabel: string, label: string): { items: Item[]; height: number } {
  const items: Item[] = [];
  let top = 0;
  const add = (item: Item, height: number) => {
    items.push(item);
    top += height;
  };
  if (groups.pinned.length > 0) {
    add({ kind: 'label', text: pinnedLabel, top }, labelHeight);
    for (const note of groups.pinned) add({ kind: 'row', note, top }, rowHeight);
  }
  add({ kind: 'label', text: label, top }, labelHeight);
  for (const note of groups.main) add({ kind: 'row', note, top }, rowHeight);
  return { items, height: top };
}

export function NoteList({ groups, inTrash, activeNoteId, selected, draggedId, overId, handlers }: NoteListProps) {
  const t = useTranslate();
  const scroller = useRef<HTMLDivElement>(null);
  const [view, setView] = useState({ top: 0, height: 0 });

  useLayoutEffect(() => {
    const el = scroller.current;
    if (!el) return;
    const measure = () => setView({ top: el.scrollTop, height: el.clientHeight });
    measure();
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(measure) : null;
    observer?.observe(el);
    return () => observer?.disconnect();
  }, []);

  const label = groups.labelIsKey ? t(groups.label) : groups.label;
  const pinnedLabel = t('Sabitlenmiş');
  const { items, height } = useMemo(() => layout(groups, pinnedLabel, label), [groups, pinnedLabel, label]);
  const from = view.top - margin;
  const to = view.top + (view.height || unmeasuredHeight) + margin;
  const shown = items.filter((item) => item.top + rowHeight >= from && item.top <= to);
  const empty = groups.pinned.length === 0 && groups.main.length === 0;

  return (
    <div className="pane-scroll" ref={scroller} onScroll={(e) => setView({ top: e.currentTarget.scrollTop, height: e.currentTarget.clientHeight })}>
      <div className="note-rows" style={{ height }}>
        {shown.map((item) =>
          item.kind === 'label' ? (
            <div key={`label-${item.top}`} className="group-label" style={{ top: item.top }}>
              {item.text}
            </div>
          ) : (
            <NoteListRow
              key={item.note.id}
              note={item.note}
              top={item.top}
              inTrash={inTrash}
              active={item.note.id === activeNoteId}
              selected={selected.has(item.note.id)}
              dragging={item.note.id === draggedId}
              dropOver={item.note.id === overId}
              handlers={handlers}
            />
          ),
        )}
      </div>
      {empty && <div className="notes-empty">{t(groups.empty)}</div>}
    </div>
  );
}
