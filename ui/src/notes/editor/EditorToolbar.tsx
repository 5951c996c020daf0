import type { Editor } from '@tiptap/core';
import { useEditorState } from '@tiptap/react';
import { useState } from 'react';
import { useTranslate } from '../../frame/i18n/LanguageProvider';
import { Icon } from '../../frame/ui/Icon';
import type { Domain, Note } from '../../store/types';
import {
  blockItems,
  fontSizes,
  insertTable,
  setFontSize,
  tableTools,
  toggleBulletList,
  toggleCallout,
  toggleChecklist,
  toggleCodeBlock,
  toggleHeading,
  toggleMark,
  toggleNumberedList,
  toggleQuote,
} from './blockActions';
import { calloutTypes } from './callout';
import { LinkPicker } from './LinkPicker';
import { Popup, ToolbarButton } from './ToolbarButton';

interface EditorToolbarProps {
  editor: Editor;
  note: Note;
  notes: readonly Note[];
  domains: readonly Domain[];
  backlinkCount: number;
  showLinks: boolean;
  onToggleLinks: () => void;
  onLock: () => void;
  onDelete: () => void;
  onChooseImage: () => void;
}

// What the buttons show as `on`, read from the selection of the current editor state.
function selectionState({ editor }: { editor: Editor }) {
  return {
    bold: editor.isActive('bold'),
    italic: editor.isActive('italic'),
    underline: editor.isActive('underline'),
    strike: editor.isActive('strike'),
    h1: editor.isActive('heading', { level: 1 }),
    h2: editor.isActive('heading', { level: 2 }),
    checklist: editor.isActive('taskList'),
    bulletList: editor.isActive('bulletList'),
    numberedList: editor.isActive('orderedList'),
    quote: editor.isActive('blockquote'),
    codeBlock: editor.isActive('codeBlock'),
    inTable: editor.isActive('table'),
    fontSize: (editor.getAttributes('textStyle').fontSize as string | undefined) ?? null,
  };
}

function Separator() {
  return <span className="tb-sep" />;
}

export function EditorToolbar(props: EditorToolbarProps) {
  const { editor, note } = props;
  const t = useTranslate();
  const state = useEditorState({ editor, selector: selectionState });
  const [blockOpen, setBlockOpen] = useState(false);
  const [sizeOpen, setSizeOpen] = useState(false);

  return (
    <div className="editor-toolbar">
      <div className="tb-block">
        <ToolbarButton className="accent" label={t('Blok ekle')} onClick={() => setBlockOpen(!blockOpen)}>
          <Icon name="plus2" size={16} />
        </ToolbarButton>
        {blockOpen && (
          <BlockMenu editor={editor} onChooseImage={props.onChooseImage} onClose={() => setBlockOpen(false)} />
        )}
      </div>
      <Separator />
      <ToolbarButton label={t('Kalın')} on={state.bold} onClick={() => toggleMark(editor, 'bold')}>
        <b className="tb-letter">B</b>
      </ToolbarButton>
      <ToolbarButton label={t('İtalik')} on={state.italic} onClick={() => toggleMark(editor, 'italic')}>
        <i className="tb-letter">I</i>
      </ToolbarButton>
      <ToolbarButton label={t('Altı çizili')} on={state.underline} onClick={() => toggleMark(editor, 'underline')}>
        <u className="tb-letter">U</u>
      </ToolbarButton>
      <ToolbarButton label={t('Üstü çizili')} on={state.strike} onClick={() => toggleMark(editor, 'strike')}>
        <s className="tb-letter">S</s>
      </ToolbarButton>
      <Separator />
      <ToolbarButton label={t('Başlık 1')} on={state.h1} onClick={() => toggleHeading(editor, 1)}>
        <span className="tb-txt">H1</span>
      </ToolbarButton>
      <ToolbarButton label={t('Başlık 2')} on={state.h2} onClick={() => toggleHeading(editor, 2)}>
        <span className="tb-txt">H2</span>
      </ToolbarButton>
      <div className="tb-block">
        <ToolbarButton label={t('Yazı boyutu')} onClick={() => setSizeOpen(!sizeOpen)}>
          <span className="tb-txt">px</span>
        </ToolbarButton>
        {sizeOpen && <SizeMenu editor={editor} current={state.fontSize} onClose={() => setSizeOpen(false)} />}
      </div>
      <Separator />
      <ToolbarButton label={t('Onay listesi')} on={state.checklist} onClick={() => toggleChecklist(editor)}>
        <Icon name="check" size={15} />
      </ToolbarButton>
      <ToolbarButton label={t('Madde listesi')} on={state.bulletList} onClick={() => toggleBulletList(editor)}>
        <Icon name="list" size={15} />
      </ToolbarButton>
      <ToolbarButton label={t('Numaralı liste')} on={state.numberedList} onClick={() => toggleNumberedList(editor)}>
        <Icon name="list-ordered" size={15} />
      </ToolbarButton>
      <ToolbarButton label={t('Alıntı')} on={state.quote} onClick={() => toggleQuote(editor)}>
        <Icon name="quote" size={15} />
      </ToolbarButton>
      <ToolbarButton label={t('Kod bloğu')} on={state.codeBlock} onClick={() => toggleCodeBlock(editor)}>
        <Icon name="code" size={15} />
      </ToolbarButton>
      <ToolbarButton label={t('Tablo')} onClick={() => insertTable(editor)}>
        <Icon name="table" size={15} />
      </ToolbarButton>
      <Separator />
      <LinkPicker editor={editor} openId={note.id} notes={props.notes} domains={props.domains} />
      {state.inTable && (
        <div className="table-tools">
          {tableTools.map((tool) => (
            <button
              key={tool.label}
              type="button"
              className={tool.danger ? 'danger' : undefined}
              onMouseDown={(event) => event.preventDefault()}
              onClick={() => tool.run(editor)}
            >
              {t(tool.label)}
            </button>
          ))}
        </div>
      )}
      <div className="tb-spacer" />
      <ToolbarButton label={t('İlişkili notlar')} on={props.showLinks} onClick={props.onToggleLinks}>
        <Icon name="corner-up-left" size={15} />
        {props.backlinkCount > 0 && <span className="tb-badge">{props.backlinkCount}</span>}
      </ToolbarButton>
      <ToolbarButton label={note.locked ? t('Kilidi kaldır') : t('Kilitle')} on={note.locked} onClick={props.onLock}>
        <Icon name="lock" size={15} />
      </ToolbarButton>
      <ToolbarButton label={t('Çöp kutusuna at')} onClick={props.onDelete}>
        <Icon name="trash" size={15} />
      </ToolbarButton>
    </div>
  );
}

function BlockMenu({ editor, onChooseImage, onClose }: { editor: Editor; onChooseImage: () => void; onClose: () => void }) {
  const t = useTranslate();
  const pick = (run: (editor: Editor) => void) => {
    run(editor);
    onClose();
  };
  return (
    <Popup className="block-menu" onClose={onClose}>
      <div className="block-head">{t('Eklenecek bloğu seç')}</div>
      {blockItems(onChooseImage).map((item) => (
        <button
          key={item.label}
          type="button"
          className="block-item"
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => pick(item.run)}
        >
          <Icon name={item.icon} size={15} /> {t(item.label)}
        </button>
      ))}
      <div className="block-sub-label">Callout</div>
      <div className="block-callouts">
        {calloutTypes.map((callout) => (
          <button
            key={callout.type}
            type="button"
            className={`block-callout c-${callout.type}`}
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => pick((target) => toggleCallout(target, callout.type))}
          >
            {t(callout.label)}
          </button>
        ))}
      </div>
    </Popup>
  );
}

function SizeMenu({ editor, current, onClose }: { editor: Editor; current: string | null; onClose: () => void }) {
  const t = useTranslate();
  const pick = (size: string | null) => {
    setFontSize(editor, size);
    onClose();
  };
  const item = (key: string, label: string, size: string | null) => {
    const on = current === size;
    return (
      <button
        key={key}
        type="button"
        className={on ? 'block-item on' : 'block-item'}
        onMouseDown={(event) => event.preventDefault()}
        onClick={() => pick(size)}
      >
        <span>{label}</span>
        {on && <span className="size-dot" />}
      </button>
    );
  };
  return (
    <Popup className="block-menu size-menu" onClose={onClose}>
      {fontSizes.map((size) => item(size, size, size))}
      {item('default', t('Varsayılan'), null)}
    </Popup>
  );
}
