// Marks every [[title]] inside a text run and follows it on a click. Nothing is stored: the link stays plain text.
import { Extension } from '@tiptap/core';
import type { Node as DocNode } from '@tiptap/pm/model';
import { Plugin, PluginKey, type Transaction } from '@tiptap/pm/state';
import { Decoration, DecorationSet } from '@tiptap/pm/view';
import { linkMatches } from '../../base/linkText';

export interface WikilinkOptions {
  onClick: (title: string) => void;
}

export const wikilinkKey = new PluginKey<DecorationSet>('wikilink');

// The links of one text run that starts at `pos`.
function pushLinks(decorations: Decoration[], text: string, pos: number): void {
  for (const match of linkMatches(text)) {
    const from = pos + match.index;
    decorations.push(
      Decoration.inline(from, from + match[0].length, { class: 'wikilink-inline', 'data-wl': match[1].trim() }),
    );
  }
}

export function wikilinkDecorations(doc: DocNode): DecorationSet {
  const decorations: Decoration[] = [];
  doc.descendants((node, pos) => {
    if (!node.isText || !node.text) return true;
    pushLinks(decorations, node.text, pos);
    return false;
  });
  return DecorationSet.create(doc, decorations);
}

// The ranges of the new document that a transaction wrote, each carried through the steps after it. A mark's step
// moves nothing, so its own range is taken too: a mark over half a link splits the run it lay in.
function changedRanges(tr: Transaction): Array<[number, number]> {
  const ranges: Array<[number, number]> = [];
  tr.steps.forEach((step, index) => {
    const later = tr.mapping.slice(index + 1);
    step.getMap().forEach((_oldStart, _oldEnd, newStart, newEnd) => {
      ranges.push([later.map(newStart, -1), later.map(newEnd, 1)]);
    });
    const { from, to } = step as { from?: unknown; to?: unknown };
    if (typeof from === 'number' && typeof to === 'number') {
      const through = tr.mapping.slice(index);
      ranges.push([through.map(from, -1), through.map(to, 1)]);
    }
  });
  return ranges;
}

// A link lies inside one text run, so a text block no change touched keeps its marks as they were mapped; only the
// blocks a change wrote into, or joined, are read again. Typing in a long note then costs one paragraph, not the note.
export function updateWikilinkDecorations(old: DecorationSet, tr: Transaction): DecorationSet {
  const doc = tr.doc;
  let set = old.map(tr.mapping, doc);
  const blocks = new Map<number, DocNode>();
  for (const [from, to] of changedRanges(tr)) {
    // One position either side reaches the block whose edge a change (a join, a split) sits on.
    doc.nodesBetween(Math.max(0, from - 1), Math.min(doc.content.size, to + 1), (node, pos) => {
      if (!node.isTextblock) return true;
      blocks.set(pos, node);
      return false;
    });
  }
  for (const [pos, block] of blocks) {
    const start = pos + 1;
    const end = start + block.content.size;
    set = set.remove(set.find(start, end));
    const decorations: Decoration[] = [];
    block.forEach((child, offset) => {
      if (child.isText && child.text) pushLinks(decorations, child.text, start + offset);
    });
    if (decorations.length > 0) set = set.add(doc, decorations);
  }
  return set;
}

export const Wikilink = Extension.create<WikilinkOptions>({
  name: 'wikilink',

  addOptions() {
    return { onClick: () => {} };
  },

  addProseMirrorPlugins() {
    const options = this.options;
    return [
      new Plugin({
        key: wikilinkKey,
        // Kept per document: a change of the selection alone reuses the marks of its document.
        state: {
          init: (_, state) => wikilinkDecorations(state.doc),
          apply: (tr, old) => (tr.docChanged ? updateWikilinkDecorations(old, tr) : old),
        },
        props: {
          decorations: (state) => wikilinkKey.getState(state),
          handleClick: (_view, _pos, event) => {
            const target = event.target;
            if (!(target instanceof HTMLElement) || !target.classList.contains('wikilink-inline')) return false;
            const title = target.getAttribute('data-wl') ?? '';
            if (title === '') return false;
            options.onClick(title);
            return true;
          },
        },
      }),
    ];
  },
});
