// Loads the rest of a long body into the editor a piece at a time after the first piece drew, each piece in a
// task of its own, so opening the note takes no long task. Each piece goes in at the end of what is loaded, as a
// step that is neither a change nor undoable; what the user does meanwhile stays where it was made. Until the last
// piece is in, the document is not the note's body: `finish` loads the rest at once, and must come before any
// hand-over.
import type { Editor, EditorEvents } from '@tiptap/core';
import { parseBlocks } from './parseBlocks';

// In characters of text (bodyPieces weighs pictures lighter): WebKit takes about 4 ms to parse, build and lay out
// 1,000 characters of a note's text, so a piece stays near 30 ms.
export const pieceChars = 8_000;

// The next task: a message between two ports is not clamped the way nested zero timers are
// (4 ms each after the fifth in WebKit) nor held back as timers are in a hidden window.
function nextTask(run: () => void): void {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    channel.port1.close();
    run();
  };
  channel.port2.postMessage(null);
}

const loadedEndMeta = 'loadedPiecesEnd';

export interface BodyLoader {
  readonly loading: boolean;
  finish: () => void;
  stop: () => void;
}

export const loaded: BodyLoader = { loading: false, finish: () => {}, stop: () => {} };

// `rest` are the pieces after the one the editor was created with; call before anything else changes the document.
// `onDone` runs once the last piece is in.
export function loadPieces(
  editor: Editor,
  rest: readonly string[],
  onDone: () => void,
  schedule: (run: () => void) => unknown = nextTask,
): BodyLoader {
  // Where the loaded pieces end, followed through every step (the engine's own trailing paragraph goes after it).
  let loadedEnd = editor.state.doc.content.size;
  let next = 0;
  const follow = ({ transaction, appendedTransactions }: EditorEvents['transaction']) => {
    const ownEnd = transaction.getMeta(loadedEndMeta) as number | undefined;
    loadedEnd = ownEnd ?? transaction.mapping.map(loadedEnd, -1);
    for (const step of appendedTransactions) loadedEnd = step.mapping.map(loadedEnd, -1);
  };
  editor.on('transaction', follow);

  const add = (pieces: readonly string[]) => {
    const tr = editor.state.tr;
    let at = loadedEnd;
    for (const piece of pieces) {
      const blocks = parseBlocks(piece, editor.schema);
      tr.insert(at, blocks);
      at += blocks.size;
    }
    next += pieces.length;
    const last = next === rest.length;
    // Loaded whole, the body gets the engine's trailing paragraph only after a last block that is no paragraph:
    // the one it added after an earlier piece goes, unless it has been typed into.
    const after = tr.doc.nodeAt(at);
    if (last && after && after.type.name === 'paragraph' && after.content.size === 0 && at + after.nodeSize === tr.doc.content.size) {
      tr.delete(at, tr.doc.content.size);
    }
    editor.view.dispatch(tr.setMeta(loadedEndMeta, at).setMeta('preventUpdate', true).setMeta('addToHistory', false));
    if (last) {
      stop();
      onDone();
    }
  };

  let stopped = false;
  const stop = () => {
    stopped = true;
    editor.off('transaction', follow);
  };
  const step = () => {
    if (stopped || editor.isDestroyed) return;
    add([rest[next]]);
    if (!stopped) schedule(step);
  };
  if (rest.length > 0) schedule(step);
  else stop();

  return {
    get loading() {
      return !stopped;
    },
    finish: () => {
      if (!stopped && !editor.isDestroyed) add(rest.slice(next));
    },
    stop,
  };
}
