// Creates the editing engine for one note and wires its changes to the host. Loading a body is never a change:
// the engine's own clean-up of a loaded document (the empty paragraph after a last table, say) is applied at once
// without a hand-over, so opening a note never stores it again.
import type { Editor } from '@tiptap/core';
import type { EditorView } from '@tiptap/pm/view';
import { useEditor, type UseEditorOptions } from '@tiptap/react';
import { useLayoutEffect, useRef, useState } from 'react';
import { readClipboardImage } from '../../desktop/clipboardImage';
import { isDesktopShell } from '../../desktop/shell';
import { translate } from '../../frame/i18n/translate';
import { insertImage } from './blockActions';
import { largeBodyChars } from './bodyHandOver';
import { loaded, loadPieces, pieceChars, type BodyLoader } from './bodyLoader';
import { bodyPieces } from './bodyPieces';
import { noteExtensions } from './extensions';
import { imageFilesOf, readImageAsDataUrl } from './readImageAsDataUrl';

interface EngineHandlers {
  // A change of the document; the host decides when to build its HTML.
  onChange: () => void;
  onBlur: () => void;
  onWikilink: (title: string) => void;
}

// Applies the engine's normalising plugins to the loaded document as a step that is neither a change nor undoable.
export function settleLoadedDocument(editor: Editor): void {
  editor.view.dispatch(editor.state.tr.setMeta('preventUpdate', true).setMeta('addToHistory', false));
}

// Replaces the document without handing it back, as after an inbox merge.
export function reloadBody(editor: Editor, body: string): void {
  editor.commands.setContent(body, { emitUpdate: false });
  settleLoadedDocument(editor);
}

export function insertImageFiles(editor: () => Editor | null, files: readonly File[]): void {
  for (const file of files) readImageAsDataUrl(file, (src) => insertImage(editor(), src));
}

export interface NoteEngine {
  editor: Editor;
  // A long body loads a piece at a time; until it is in, nothing may hand the document over.
  loader: { readonly current: BodyLoader };
}

export function useNoteEngine(initialBody: string, handlers: EngineHandlers): NoteEngine {
  const latest = useRef(handlers);
  useLayoutEffect(() => {
    latest.current = handlers;
  });
  const engine = useRef<Editor | null>(null);
  const loader = useRef<BodyLoader>(loaded);

  const [options] = useState<UseEditorOptions>(() => {
    const current = () => (engine.current && !engine.current.isDestroyed ? engine.current : null);
    // Image files are taken over from the browser; anything else is left to the engine.
    const takeImages = (event: Event, files: FileList | null | undefined) => {
      const images = imageFilesOf(files);
      if (images.length === 0) return false;
      event.preventDefault();
      insertImageFiles(current, images);
      return true;
    };
    // A picture another program put on the clipboard (a screenshot tool's, say) reaches the page as a paste that
    // carries nothing at all; the shell reads it instead. A paste with anything in it stays the engine's.
    const takeShellImage = (event: ClipboardEvent) => {
      const data = event.clipboardData;
      if (!data || data.types.length > 0 || data.files.length > 0 || !isDesktopShell()) return false;
      event.preventDefault();
      void readClipboardImage().then((src) => {
        if (src !== null) insertImage(current(), src);
      });
      return true;
    };
    const pieces = initialBody.length >= largeBodyChars ? bodyPieces(initialBody, pieceChars) : [initialBody];
    // The engine may make its editor again (one it made was not mounted in time, say): each editor starts out
    // with the first piece and loads the rest itself, or a hand-over would give the store the first piece alone.
    let loading: Editor | null = null;
    return {
      extensions: noteExtensions({
        placeholder: translate('Not yazmaya başla…'),
        onWikilink: (title) => latest.current.onWikilink(title),
      }),
      content: pieces[0],
      editorProps: {
        handleDrop: (_view: EditorView, event: DragEvent) => takeImages(event, event.dataTransfer?.files),
        handlePaste: (_view: EditorView, event: ClipboardEvent) =>
          takeImages(event, event.clipboardData?.files) || takeShellImage(event),
      },
      onMount: ({ editor }) => {
        if (loading !== editor && pieces.length > 1) {
          loader.current.stop();
          loader.current = loadPieces(editor, pieces.slice(1), () => settleLoadedDocument(editor));
        }
        loading = editor;
        settleLoadedDocument(editor);
      },
      onUpdate: () => latest.current.onChange(),
      onBlur: () => latest.current.onBlur(),
    };
  });
  const editor = useEditor(options, []);
  useLayoutEffect(() => {
    engine.current = editor;
  }, [editor]);
  useLayoutEffect(() => () => loader.current.stop(), []);
  return { editor, loader };
}
