// The list keys of the engine, with Backspace asking only the caret's own ancestors whether it stands in a list
// item. The engine's check walks the document from its start to the caret, twice a list type, on every Backspace.
import { isAtStartOfNode, type Editor } from '@tiptap/core';
import { ListKeymap, listHelpers } from '@tiptap/extension-list';
import { joinTextblockBackward } from '@tiptap/pm/commands';
import type { Node as DocNode } from '@tiptap/pm/model';
import { TextSelection } from '@tiptap/pm/state';

function caretInside(editor: Editor, name: string): boolean {
  const { $from } = editor.state.selection;
  for (let depth = $from.depth; depth > 0; depth--) if ($from.node(depth).type.name === name) return true;
  return false;
}

// The engine's Backspace for one list type, unchanged but for the ancestor check (which, for a collapsed
// selection, is what the engine's own check answers).
function backspace(editor: Editor, name: string, wrapperNames: string[]): boolean {
  if (editor.commands.undoInputRule()) return true;
  if (editor.state.selection.from !== editor.state.selection.to) return false;

  const inside = caretInside(editor, name);
  // A block right after a list moves into the list's last item.
  if (!inside && listHelpers.hasListBefore(editor.state, name, wrapperNames)) {
    const { $anchor } = editor.state.selection;
    const $listPos = editor.state.doc.resolve($anchor.before() - 1);
    let lastItem: { node: DocNode; pos: number } | undefined;
    $listPos.node().descendants((node, pos) => {
      if (node.type.name === name) lastItem = { node, pos };
    });
    if (!lastItem) return false;
    const $lastItemPos = editor.state.doc.resolve($listPos.start() + lastItem.pos + 1);
    return editor
      .chain()
      .command(({ tr }) => {
        const target = $lastItemPos.end();
        tr.delete($anchor.before(), $anchor.after()).insert(target, $anchor.parent);
        tr.setSelection(TextSelection.create(tr.doc, target + 1));
        return true;
      })
      .command(({ state, dispatch }) => {
        joinTextblockBackward(state, dispatch);
        return true;
      })
      .run();
  }

  if (!inside || !isAtStartOfNode(editor.state)) return false;
  // Only at the start of the item's first child does Backspace lift the item.
  const { $from } = editor.state.selection;
  const itemDepth = $from.depth - 1;
  if ($from.node(itemDepth).type !== editor.schema.nodes[name] || $from.index(itemDepth) !== 0) return false;
  return editor.chain().liftListItem(name).run();
}

export const NoteListKeymap = ListKeymap.extend({
  addKeyboardShortcuts() {
    const run = ({ editor }: { editor: Editor }) => {
      let handled = false;
      for (const { itemName, wrapperNames } of this.options.listTypes) {
        if (editor.state.schema.nodes[itemName] === undefined) continue;
        if (backspace(editor, itemName, wrapperNames)) handled = true;
      }
      return handled;
    };
    return { ...this.parent?.(), Backspace: run, 'Mod-Backspace': run };
  },
});
