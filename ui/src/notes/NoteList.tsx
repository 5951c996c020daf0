// The scrolling note list: the pinned group, the view's label, the main group, or the view's empty text. Only
// the rows in sight (and a margin around them) are drawn; every row and label has a fixed height, so the list
// knows where each one sits without measuring.
import { useLayoutEffect, useRef, useState } from 'react';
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

// The labels and rows that lie between `from` and `to`, found from the fixed heights without going over the rows
// out of sight, and the height of the whole list.
export function inSight(groups: NoteGroups, pinnedLabel: string, label: string, from: number, to: number): { items: Item[]; height: number } {
  const items: Item[] = [];
  const shows = (top: number) => top + rowHeight >= from && top <= to;
  let top = 0;
  const group = (text: string, notes: Note[]) => {
    if (shows(top)) items.push({ kind: 'label', text, top });
    top += labelHeight;
    const first = Math.max(0, Math.ceil((from - rowHeight - top) / rowHeight));
    const last = Math.min(notes.length - 1, Math.floor((to - top) / rowHeight));
    for (let i = first; i <= last; i++) items.push({ kind: 'row', note: notes[i], top: top + i * rowHeight });
    top += notes.length * rowHeight;
  };
  if (groups.pinned.length > 0) group(pinnedLabel, groups.pinned);
  group(label, groups.main);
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
  const from = view.top - margin;
  const to = view.top + (view.height || unmeasuredHeight) + margin;
  const { items: shown, height } = inSight(groups, pinnedLabel, label, from, to);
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
