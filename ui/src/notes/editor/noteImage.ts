// The body's picture node: a block of its own that takes data URLs, and only the addresses a picture may carry
// (`isAllowedImageAddress`): a picture with any other address is dropped when a body is loaded or pasted, and the
// typed form stays text.
import { nodeInputRule } from '@tiptap/core';
import { Image } from '@tiptap/extension-image';
import { isAllowedImageAddress } from '../../desktop/linkAddress';

// The engine's own typed form, ![alternative text](address "title"), for the addresses a picture may carry only.
const typedImage = /(?:^|\s)(!\[(.+|:?)]\(((?:data|https?):\S+)(?:(?:\s+)["'](\S+)["'])?\))$/i;

export const NoteImage = Image.extend({
  parseHTML() {
    return [{ tag: 'img[src]', getAttrs: (element) => (isAllowedImageAddress(element.getAttribute('src')) ? null : false) }];
  },

  addInputRules() {
    return [
      nodeInputRule({
        find: typedImage,
        type: this.type,
        getAttributes: ([, , alt, src, title]) => ({ src, alt, title }),
      }),
    ];
  },
}).configure({ inline: false, allowBase64: true });
