// What the toolbar and the floating menu show as `on`, read once per editor state. The engine's own `isActive` walks
// the document from its start to the selection for every question, a dozen times a key in a long note; a caret
// needs only its own ancestors and marks, and a range only the nodes it covers, read in one pass.
import type { Mark, Node as DocNode } from '@tiptap/pm/model';
import type { EditorState } from '@tiptap/pm/state';

export interface ActiveStates {
  bold: boolean;
  italic: boolean;
  underline: boolean;
  strike: boolean;
  h1: boolean;
  h2: boolean;
  taskList: boolean;
  bulletList: boolean;
  orderedList: boolean;
  blockquote: boolean;
  codeBlock: boolean;
  table: boolean;
  fontSize: string | null;
}

type MarkKey = 'bold' | 'italic' | 'underline' | 'strike';
type BlockKey = Exclude<keyof ActiveStates, MarkKey | 'fontSize'>;

const markKeys: readonly MarkKey[] = ['bold', 'italic', 'underline', 'strike'];

const blockTests: ReadonlyArray<[BlockKey, (node: DocNode) => boolean]> = [
  ['h1', (node) => node.type.name === 'heading' && node.attrs.level === 1],
  ['h2', (node) => node.type.name === 'heading' && node.attrs.level === 2],
  ['taskList', (node) => node.type.name === 'taskList'],
  ['bulletList', (node) => node.type.name === 'bulletList'],
  ['orderedList', (node) => node.type.name === 'orderedList'],
  ['blockquote', (node) => node.type.name === 'blockquote'],
  ['codeBlock', (node) => node.type.name === 'codeBlock'],
  ['table', (node) => node.type.name === 'table'],
];

function fontSizeOf(marks: readonly Mark[]): string | null {
  const style = marks.find((mark) => mark.type.name === 'textStyle');
  return (style?.attrs.fontSize as string | null | undefined) ?? null;
}

function caretStates(state: EditorState): ActiveStates {
  const { $from } = state.selection;
  const marks = state.storedMarks ?? $from.marks();
  const result = { fontSize: fontSizeOf([...(state.storedMarks ?? []), ...$from.marks()]) } as ActiveStates;
  for (const key of markKeys) result[key] = marks.some((mark) => mark.type.name === key);
  for (const [key] of blockTests) result[key] = false;
  for (let depth = $from.depth; depth > 0; depth--) {
    const node = $from.node(depth);
    for (const [key, test] of blockTests) if (test(node)) result[key] = true;
  }
  return result;
}

// A range: a block state is on when the blocks of its kind cover the whole range, a mark when the text that may
// carry it is all marked (a mark that shuts it out, as inline code does, counts as covering it).
function rangeStates(state: EditorState): ActiveStates {
  const { from, to, ranges } = state.selection;
  const blockCover = new Map<BlockKey, number>();
  const markText = new Map<MarkKey, number>();
  const markCover = new Map<MarkKey, number>();
  const markShut = new Map<MarkKey, number>();
  const add = <K>(map: Map<K, number>, key: K, size: number) => map.set(key, (map.get(key) ?? 0) + size);
  let fontSize: string | null | undefined;

  const readMarks = (node: DocNode, parent: DocNode | null, size: number) => {
    if (!node.isText && node.marks.length === 0) return;
    for (const key of markKeys) {
      const type = state.schema.marks[key];
      if (!type) continue;
      const refused = (holder: DocNode | null) => holder !== null && holder.inlineContent && !holder.type.allowsMarkType(type);
      if (refused(node) || refused(parent)) continue;
      add(markText, key, size);
      for (const mark of node.marks) {
        if (mark.type === type) add(markCover, key, size);
        else if (mark.type.excludes(type)) add(markShut, key, size);
      }
    }
  };

  // The overall range carries the block states and the font size; the marks are read over each range of the
  // selection (the cells of a cell selection), which for a text range is that same range.
  const single = ranges.length === 1 && ranges[0].$from.pos === from && ranges[0].$to.pos === to;
  state.doc.nodesBetween(from, to, (node, pos, parent) => {
    const size = Math.min(to, pos + node.nodeSize) - Math.max(from, pos);
    if (fontSize === undefined && node.marks.some((mark) => mark.type.name === 'textStyle')) fontSize = fontSizeOf(node.marks);
    if (!node.isText) for (const [key, test] of blockTests) if (test(node)) add(blockCover, key, size);
    if (single) readMarks(node, parent, size);
  });
  if (!single) {
    for (const range of ranges) {
      const [start, end] = [range.$from.pos, range.$to.pos];
      state.doc.nodesBetween(start, end, (node, pos, parent) =>
        readMarks(node, parent, Math.min(end, pos + node.nodeSize) - Math.max(start, pos)),
      );
    }
  }

  const result = { fontSize: fontSize ?? null } as ActiveStates;
  for (const [key] of blockTests) result[key] = (blockCover.get(key) ?? 0) >= to - from;
  for (const key of markKeys) {
    const text = markText.get(key) ?? 0;
    const cover = markCover.get(key) ?? 0;
    result[key] = text > 0 && cover > 0 && cover + (markShut.get(key) ?? 0) >= text;
  }
  return result;
}

// The toolbar and the floating menu read the same state on every change: it is worked out once for both.
const known = new WeakMap<EditorState, ActiveStates>();

export function activeStates(state: EditorState): ActiveStates {
  let states = known.get(state);
  if (!states) {
    states = state.selection.empty ? caretStates(state) : rangeStates(state);
    known.set(state, states);
  }
  return states;
}
