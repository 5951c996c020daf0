// The note editor as the notes screen mounts it. The editing engine, KaTeX and the editor's styles load as their
// own chunk the first time a note is opened, so nothing before that (the lock screen above all) waits for them.
import { lazy, Suspense } from 'react';
import type { NoteEditorProps } from './noteEditorProps';

const EditorColumn = lazy(() => import('./EditorColumn').then((module) => ({ default: module.EditorColumn })));

export function NoteEditor(props: NoteEditorProps) {
  return (
    <Suspense fallback={<div className="editor-loading" style={{ flex: 1 }} />}>
      {/* One engine per note: another note always gets a new editor. */}
      <EditorColumn key={props.note.id} {...props} />
    </Suspense>
  );
}
