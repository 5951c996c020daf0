// What the notes screen hands one note's editor. Its own module, so the lazy wrapper and the column it loads need
// not import each other.
import type { Note } from '../../store/types';

export interface NoteEditorProps {
  note: Note;
  // Read once, when the editor is created.
  initialBody: string;
  onBody: (html: string) => void;
  showLinks: boolean;
  onToggleLinks: () => void;
  onLock: () => void;
  onDelete: () => void;
}

export interface EditorColumnProps extends NoteEditorProps {
  // The title field drawn while the editor's code loaded had the focus: the editor's own takes it over.
  titleFocused?: { readonly current: boolean };
}
