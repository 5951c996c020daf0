// The note editor as the notes screen mounts it. The editing engine, KaTeX and the editor's styles load as their
// own chunk, fetched once the app is unlocked (`loadEditor`), so the lock screen waits for none of it. Until it is
// there the column shows the note's title field, so what is typed right after a new note is made lands in it.
import { lazy, Suspense, useRef, type MutableRefObject } from 'react';
import { useStoreOps } from '../../store/StoreProvider';
import { TitleField } from './DocHeader';
import { textOf } from './noteFields';
import type { NoteEditorProps } from './noteEditorProps';

export const loadEditor = () => import('./EditorColumn');

const EditorColumn = lazy(() => loadEditor().then((module) => ({ default: module.EditorColumn })));

export function NoteEditor(props: NoteEditorProps) {
  // Set while the loading column's title field has the focus: the editor then keeps it there.
  const titleFocused = useRef(false);
  return (
    <Suspense fallback={<LoadingColumn note={props.note} focused={titleFocused} />}>
      {/* One engine per note: another note always gets a new editor. */}
      <EditorColumn key={props.note.id} {...props} titleFocused={titleFocused} />
    </Suspense>
  );
}

function LoadingColumn({ note, focused }: { note: NoteEditorProps['note']; focused: MutableRefObject<boolean> }) {
  const { updateNote } = useStoreOps();
  const title = textOf(note.title);
  return (
    <div className="editor-wrap editor-loading">
      <div className="editor">
        <div className="doc" onFocus={() => (focused.current = true)} onBlur={() => (focused.current = false)}>
          <TitleField
            title={title}
            color={note.color}
            autoFocus={title === '' && textOf(note.body) === '' && !note.locked}
            onTitle={(next) => updateNote(note.id, { title: next })}
            onEnter={() => {}}
          />
        </div>
      </div>
    </div>
  );
}
