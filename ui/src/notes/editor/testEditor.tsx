// Mounts one note's editor for component tests, with the store's members replaced by spies. jsdom has no layout,
// so the few measuring calls the engine makes get empty boxes.
import { Editor as TiptapEditor, type Editor } from '@tiptap/core';
import { render } from '@testing-library/react';
import { afterEach, vi } from 'vitest';
import { LanguageProvider } from '../../frame/i18n/LanguageProvider';
import type { Note } from '../../store/types';
import { note as noteRecord } from '../../store/records/testFixtures';
export { resetStore, store } from './testStore';
import { EditorColumn } from './EditorColumn';
import { noteExtensions } from './extensions';
import type { NoteEditorProps } from './noteEditorProps';

const emptyRect = { x: 0, y: 0, top: 0, left: 0, right: 0, bottom: 0, width: 0, height: 0, toJSON: () => ({}) };
function emptyRects() {
  return Object.assign([], { item: () => null }) as unknown as DOMRectList;
}
Range.prototype.getClientRects ??= emptyRects;
Range.prototype.getBoundingClientRect ??= () => emptyRect as DOMRect;
Element.prototype.getClientRects ??= emptyRects;
document.elementFromPoint ??= () => null;

export function mockNote(id: string, members: Partial<Note> = {}): Note {
  return noteRecord(id, members);
}

export interface Mounted {
  props: NoteEditorProps;
  editor: () => Editor;
  rerender: (changes: Partial<NoteEditorProps>) => void;
  unmount: () => void;
}

export function editorOf(container: ParentNode = document): Editor {
  const dom = container.querySelector('.tiptap') as (HTMLElement & { editor?: Editor }) | null;
  if (!dom?.editor) throw new Error('no editor mounted');
  return dom.editor;
}

export function mountEditor(note: Note, changes: Partial<NoteEditorProps> = {}): Mounted {
  let props: NoteEditorProps = {
    note,
    initialBody: note.body,
    onBody: vi.fn(),
    showLinks: false,
    onToggleLinks: vi.fn(),
    onLock: vi.fn(),
    onDelete: vi.fn(),
    ...changes,
  };
  const view = render(<EditorColumn {...props} />, { wrapper: LanguageProvider });
  return {
    get props() {
      return props;
    },
    editor: () => editorOf(view.container),
    rerender: (next) => {
      props = { ...props, ...next };
      view.rerender(<EditorColumn {...props} />);
    },
    unmount: () => view.unmount(),
  };
}

// The bare engine with the note extensions, mounted in a detached element (no React around it).
const engines = new Set<Editor>();

// An engine left alive keeps its DOM observer's timer, which could fire after the test file's document is gone.
afterEach(() => {
  for (const engine of engines) engine.destroy();
  engines.clear();
});

export function engineWith(html: string, onWikilink: (title: string) => void = () => {}): Editor {
  const element = document.createElement('div');
  document.body.append(element);
  const engine = new TiptapEditor({ element, extensions: noteExtensions({ placeholder: 'x', onWikilink }), content: html });
  engines.add(engine);
  return engine;
}
