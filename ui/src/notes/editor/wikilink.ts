// Marks every [[title]] inside a text run and follows it on a click. Nothing is stored: the link stays plain text.
import { Extension } from '@tiptap/core';
import type { Node as DocNode } from '@tiptap/pm/model';
import { Plugin, PluginKey } from '@tiptap/pm/state';
import { Decoration, DecorationSet } from '@tiptap/pm/view';
import { linkMatches } from '../../base/linkText';

export interface WikilinkOptions {
  onClick: (title: string) => void;
}

export const wikilinkKey = new PluginKey<DecorationSet>('wikilink');

export function wikilinkDecorations(doc: DocNode): DecorationSet {
  const decorations: Decoration[] = [];
  doc.descendants((node, pos) => {
    if (!node.isText || !node.text) return true;
    for (const match of linkMatches(node.text)) {
      const from = pos + match.index;
      decorations.push(
        Decoration.inline(from, from + match[0].length, { class: 'wikilink-inline', 'data-wl': match[1].trim() }),
      );
    }
    return false;
  });
  return DecorationSet.create(doc, decorations);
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
          apply: (tr, old) => (tr.docChanged ? wikilinkDecorations(tr.doc) : old),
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
