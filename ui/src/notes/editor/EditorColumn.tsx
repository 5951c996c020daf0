// One note's editor: toolbar, floating format menu, title, tags, body, find bar and the links panel.
import 'katex/dist/katex.min.css';
import './editor.css';
import { TextSelection } from '@tiptap/pm/state';
import { EditorContent } from '@tiptap/react';
import { useEffect, useLayoutEffect, useRef, useState, type MouseEvent } from 'react';
import type { Editor } from '@tiptap/core';
import { largeBodyChars } from './bodyHandOver';
import { bodyHtmlBuilder } from './bodyHtml';
import { useEditorStore } from './editorStore';
import { BacklinksPanel } from './BacklinksPanel';
import { TagRow, TitleField } from './DocHeader';
import { EditorToolbar } from './EditorToolbar';
import { findNext } from './findInNote';
import { FindBar } from './FindBar';
import { FormatBubble } from './FormatBubble';
import type { EditorColumnProps } from './noteEditorProps';
import { Backlinks } from './noteLinks';
import { tagsOf, textOf } from './noteFields';
import { imageFilesOf } from './readImageAsDataUrl';
import { useBodyHandOver } from './useBodyHandOver';
import { insertImageFiles, reloadBody, useNoteEngine } from './useNoteEngine';

// A click in the empty space below the last block puts the cursor at the end, in the paragraph that always follows a
// last block of another kind (a table, a list, a picture).
function clickBelowLastBlock(editor: Editor, event: MouseEvent<HTMLDivElement>): void {
  if (event.button !== 0 || editor.isDestroyed) return;
  const last = editor.view.dom.lastElementChild;
  if (!last || event.clientY <= last.getBoundingClientRect().bottom) return;
  event.preventDefault();
  const { doc } = editor.state;
  const chain = editor.chain();
  if (doc.lastChild?.type.name !== 'paragraph') chain.insertContentAt(doc.content.size, { type: 'paragraph' });
  chain.focus('end').run();
}

export function EditorColumn(props: EditorColumnProps) {
  const { note, initialBody, onBody, showLinks, onToggleLinks, onLock, onDelete, titleFocused } = props;
  const { notes, domains, updateNote, openNoteByTitle, flushSaves } = useEditorStore();
  const [startBody] = useState(() => textOf(initialBody));
  const [bodyHtml, setBodyHtml] = useState(startBody);
  // The body the document was loaded from or last handed over: a stored body that differs came from elsewhere.
  const held = useRef(startBody);
  const buildHtml = useRef<ReturnType<typeof bodyHtmlBuilder> | null>(null);
  const handOver = useBodyHandOver(() => {
    loader.current.finish();
    buildHtml.current ??= bodyHtmlBuilder(editor.schema);
    const html = buildHtml.current(editor.state.doc);
    held.current = html;
    setBodyHtml(html);
    onBody(html);
  }, flushSaves);
  const { editor, loader } = useNoteEngine(startBody, {
    // A locked note's text goes to its encryption at once, which keeps its own delay and seals on leaving.
    onChange: () => handOver.changed(!note.locked && held.current.length >= largeBodyChars),
    onBlur: () => handOver.handOver(),
    onWikilink: openNoteByTitle,
  });

  // The stored body was replaced from outside (a restored file, a body the inbox merged): show it at once, before
  // another key can hand the old document back over it. A locked note's document is its plain text, not the stored
  // body.
  useLayoutEffect(() => {
    if (note.locked) return;
    const body = textOf(note.body);
    if (body === held.current) return;
    held.current = body;
    handOver.drop();
    loader.current.stop();
    reloadBody(editor, body);
    setBodyHtml(body);
  }, [note.body, note.locked, editor, handOver, loader]);

  const title = textOf(note.title);
  const tags = tagsOf(note);
  const [startInTitle] = useState(() => (title === '' && startBody === '') || titleFocused?.current === true);
  const [backlinkMemo] = useState(() => new Backlinks());
  const backlinks = backlinkMemo.of(notes, note);

  const find = useFindBar(editor);
  const fileInput = useRef<HTMLInputElement>(null);

  return (
    <>
      <EditorToolbar
        editor={editor}
        note={note}
        notes={notes}
        domains={domains}
        backlinkCount={backlinks.length}
        showLinks={showLinks}
        onToggleLinks={onToggleLinks}
        onLock={() => {
          // The lock takes over the text as it stands.
          handOver.handOver();
          onLock();
        }}
        onDelete={onDelete}
        onChooseImage={() => fileInput.current?.click()}
      />
      <FormatBubble editor={editor} />
      <input
        ref={fileInput}
        type="file"
        accept="image/*"
        hidden
        onChange={(event) => {
          insertImageFiles(() => (editor.isDestroyed ? null : editor), imageFilesOf(event.target.files));
          // Cleared so that picking the same file again is a change too.
          event.target.value = '';
        }}
      />
      <div className="editor-wrap">
        {find.open && (
          <FindBar text={find.text} onText={find.setText} selectTick={find.tick} onNext={find.next} onClose={find.close} />
        )}
        <div className="editor" onMouseDown={(event) => clickBelowLastBlock(editor, event)}>
          <div className="doc">
            <TitleField
              title={title}
              color={note.color}
              autoFocus={startInTitle}
              onTitle={(next) => updateNote(note.id, { title: next })}
              onEnter={() => editor.commands.focus('end')}
            />
            <TagRow tags={tags} onTags={(next) => updateNote(note.id, { tags: next })} />
            <EditorContent editor={editor} className="note-body" />
          </div>
        </div>
        {showLinks && <BacklinksPanel backlinks={backlinks} bodyHtml={bodyHtml} onOpen={openNoteByTitle} />}
      </div>
    </>
  );
}

function useFindBar(editor: Editor) {
  const [open, setOpen] = useState(false);
  const [text, setText] = useState('');
  const [tick, setTick] = useState(0);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if ((event.metaKey || event.ctrlKey) && event.key.toLowerCase() === 'f') {
        event.preventDefault();
        setOpen(true);
        setTick((n) => n + 1);
      } else if (event.key === 'Escape' && open) {
        setOpen(false);
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [open]);

  const next = () => {
    const range = findNext(editor.state.doc, text, editor.state.selection.to);
    if (!range) return;
    editor.view.focus();
    editor.view.dispatch(
      editor.state.tr.setSelection(TextSelection.create(editor.state.doc, range.from, range.to)).scrollIntoView(),
    );
  };
  return { open, text, setText, tick, next, close: () => setOpen(false) };
}
