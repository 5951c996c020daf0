import type { Editor } from '@tiptap/core';
import { useEditorState } from '@tiptap/react';
import { BubbleMenu } from '@tiptap/react/menus';
import type { ReactNode } from 'react';
import { Icon } from '../../frame/ui/Icon';
import { activeStates } from './activeStates';
import { toggleChecklist, toggleMark } from './blockActions';

function formatState({ editor }: { editor: Editor }) {
  const on = activeStates(editor.state);
  return { bold: on.bold, italic: on.italic, underline: on.underline, strike: on.strike, checklist: on.taskList };
}

function BubbleButton({ on = false, onClick, children }: { on?: boolean; onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      className={on ? 'bbtn on' : 'bbtn'}
      onMouseDown={(event) => event.preventDefault()}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

// Asks for an address with the web view's own prompt; the link extension refuses schemes it does not allow.
function promptLink(editor: Editor): void {
  const answer = window.prompt('URL');
  if (!answer) return;
  editor.chain().focus().setLink({ href: answer }).run();
}

export function FormatBubble({ editor }: { editor: Editor }) {
  const state = useEditorState({ editor, selector: formatState });
  return (
    <BubbleMenu editor={editor} className="bubble">
      <BubbleButton on={state.bold} onClick={() => toggleMark(editor, 'bold')}>
        <b>B</b>
      </BubbleButton>
      <BubbleButton on={state.italic} onClick={() => toggleMark(editor, 'italic')}>
        <i>I</i>
      </BubbleButton>
      <BubbleButton on={state.underline} onClick={() => toggleMark(editor, 'underline')}>
        <u>U</u>
      </BubbleButton>
      <BubbleButton on={state.strike} onClick={() => toggleMark(editor, 'strike')}>
        <s>S</s>
      </BubbleButton>
      <span className="bsep" />
      <BubbleButton on={state.checklist} onClick={() => toggleChecklist(editor)}>
        <Icon name="check" size={14} />
      </BubbleButton>
      <BubbleButton onClick={() => promptLink(editor)}>
        <Icon name="link" size={14} />
      </BubbleButton>
    </BubbleMenu>
  );
}
