// The callout box: a block node holding blocks, stored as <div data-callout="type" class="callout">.
import { Node } from '@tiptap/core';
import { liftTarget } from '@tiptap/pm/transform';
import { wrapIn } from '@tiptap/pm/commands';

export interface CalloutType {
  type: string;
  label: string;
}

// The types the block menu offers; a stored box may carry any other text as its type.
export const calloutTypes: readonly CalloutType[] = [
  { type: 'info', label: 'Bilgi' },
  { type: 'success', label: 'Başarı' },
  { type: 'warn', label: 'Uyarı' },
  { type: 'error', label: 'Hata' },
];

declare module '@tiptap/core' {
  interface Commands<ReturnType> {
    callout: {
      // Lifts the selected blocks out of the nearest callout when it has this type; wraps them in a new one otherwise.
      toggleCallout: (type: string) => ReturnType;
    };
  }
}

export const Callout = Node.create({
  name: 'callout',
  group: 'block',
  content: 'block+',
  defining: true,

  addAttributes() {
    return {
      type: {
        default: 'info',
        parseHTML: (element) => element.getAttribute('data-callout') || 'info',
        renderHTML: (attributes) => ({ 'data-callout': String(attributes.type) }),
      },
    };
  },

  parseHTML() {
    return [{ tag: 'div[data-callout]' }];
  },

  renderHTML({ HTMLAttributes }) {
    return ['div', { ...HTMLAttributes, class: 'callout' }, 0];
  },

  addCommands() {
    return {
      toggleCallout:
        (type) =>
        ({ state, dispatch }) => {
          const { $from, $to } = state.selection;
          for (let depth = $from.depth; depth > 0; depth--) {
            const box = $from.node(depth);
            if (box.type.name !== this.name) continue;
            if (box.attrs.type !== type) break;
            const range = $from.blockRange($to, (parent) => parent === box);
            const target = range ? liftTarget(range) : null;
            if (!range || target === null) return false;
            if (dispatch) dispatch(state.tr.lift(range, target).scrollIntoView());
            return true;
          }
          return wrapIn(this.type, { type })(state, dispatch);
        },
    };
  },
});
