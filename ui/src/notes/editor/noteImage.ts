// The body's picture node: a block of its own that takes data URLs, and only the addresses a picture may carry
// (`isAllowedImageAddress`): a picture with any other address is dropped when a body is loaded or pasted, and the
// typed form stays text.
import { nodeInputRule } from '@tiptap/core';
import { Image } from '@tiptap/extension-image';
import { NodeSelection, Selection, type Transaction } from '@tiptap/pm/state';
import { isAllowedImageAddress } from '../../desktop/linkAddress';

// The engine's own typed form, ![alternative text](address "title"), for the addresses a picture may carry only.
const typedImage = /(?:^|\s)(!\[(.+|:?)]\(((?:data|https?):\S+)(?:(?:\s+)["'](\S+)["'])?\))$/i;

// A picture that ends up selected (typed at the end of a note, where no text follows it) would be replaced by the
// next key; the caret goes past it instead, onto a new paragraph when none follows. The block menu's picture does
// the same, so the next picture of a drop goes after it.
export function caretPastSelectedImage(tr: Transaction): void {
  const { selection } = tr;
  if (!(selection instanceof NodeSelection) || selection.node.type.name !== 'image') return;
  const next = Selection.findFrom(tr.doc.resolve(selection.to), 1, true);
  if (next) {
    tr.setSelection(next);
    return;
  }
  tr.insert(selection.to, tr.doc.type.schema.nodes.paragraph.create());
  tr.setSelection(Selection.near(tr.doc.resolve(selection.to + 1)));
}

export const NoteImage = Image.extend({
  parseHTML() {
    return [{ tag: 'img[src]', getAttrs: (element) => (isAllowedImageAddress(element.getAttribute('src')) ? null : false) }];
  },

  addInputRules() {
    const rule = nodeInputRule({
      find: typedImage,
      type: this.type,
      getAttributes: ([, , alt, src, title]) => ({ src, alt, title }),
    });
    const placeImage = rule.handler;
    rule.handler = (props) => {
      const placed = placeImage(props);
      caretPastSelectedImage(props.state.tr);
      return placed;
    };
    return [rule];
  },
}).configure({ inline: false, allowBase64: true });
