import type { Editor } from '@tiptap/core';
import { useEditorState } from '@tiptap/react';
import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { useLanguage, useTranslate } from '../../frame/i18n/LanguageProvider';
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
import { activeStates } from './activeStates';
import { calloutTypes } from './callout';
import { LinkPicker } from './LinkPicker';
import { Popup, ToolbarButton } from './ToolbarButton';
import { fitToolbar, type RowEntry, type RowFit } from './toolbarFit';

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
  const on = activeStates(editor.state);
  return {
    bold: on.bold,
    italic: on.italic,
    underline: on.underline,
    strike: on.strike,
    h1: on.h1,
    h2: on.h2,
    checklist: on.taskList,
    bulletList: on.bulletList,
    numberedList: on.orderedList,
    quote: on.blockquote,
    codeBlock: on.codeBlock,
    inTable: on.table,
    fontSize: on.fontSize,
  };
}

// One plain toolbar button as data, so the same control can stand in the row or in the overflow menu.
interface PlainTool {
  key: string;
  label: string;
  face: ReactNode;
  on: boolean;
  run: () => void;
}

function tool(key: string, label: string, face: ReactNode, on: boolean, run: () => void): PlainTool {
  return { key, label, face, on, run };
}

// When the row is short of room, these fold into the overflow menu, first to last.
const foldOrder = [
  'table',
  'codeBlock',
  'quote',
  'numberedList',
  'bulletList',
  'checklist',
  'h2',
  'h1',
  'strike',
  'underline',
  'italic',
  'bold',
];
const marks = ['bold', 'italic', 'underline', 'strike'];
const blocks = ['checklist', 'bulletList', 'numberedList', 'quote', 'codeBlock', 'table'];

// What the row measured in its last full pass, read from the rendered controls.
function measureRow(row: HTMLElement, inTable: boolean) {
  const style = getComputedStyle(row);
  const gap = parseFloat(style.columnGap) || 0;
  const available = row.clientWidth - (parseFloat(style.paddingLeft) || 0) - (parseFloat(style.paddingRight) || 0);
  const entries: RowEntry[] = [];
  let buttonWidth = 0;
  for (const child of Array.from(row.children) as HTMLElement[]) {
    const key = child.dataset.tb;
    if (!key) continue;
    if (key === 'more') {
      buttonWidth = child.offsetWidth;
      continue;
    }
    const heads = key === 'sep-marks' ? marks : key === 'sep-blocks' ? blocks : undefined;
    const own = getComputedStyle(child);
    const margins = (parseFloat(own.marginLeft) || 0) + (parseFloat(own.marginRight) || 0);
    // The spacer only takes what is left over.
    entries.push({ key, width: key === 'spacer' ? 0 : child.offsetWidth + margins, heads });
  }
  return fitToolbar({ entries, tools: inTable ? 'tools' : undefined, buttonWidth, gap, available, foldOrder });
}

export function EditorToolbar(props: EditorToolbarProps) {
  const { editor, note } = props;
  const t = useTranslate();
  const { lang } = useLanguage();
  const state = useEditorState({ editor, selector: selectionState });
  const [blockOpen, setBlockOpen] = useState(false);
  const [sizeOpen, setSizeOpen] = useState(false);
  const [moreOpen, setMoreOpen] = useState(false);
  const [toolsOpen, setToolsOpen] = useState(false);
  const row = useRef<HTMLDivElement>(null);
  const [rowWidth, setRowWidth] = useState(0);
  // A fit holds for the width, the language and the table state it was measured at; any other draws the full row
  // once, unpainted, to measure it again.
  const fitKey = `${rowWidth}|${lang}|${state.inTable}`;
  const [measured, setMeasured] = useState<{ key: string; fit: RowFit } | null>(null);
  const fit = measured?.key === fitKey ? measured.fit : null;

  useLayoutEffect(() => {
    const element = row.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => setRowWidth(element.clientWidth));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  useLayoutEffect(() => {
    if (fit !== null || !row.current) return;
    setMeasured({ key: fitKey, fit: measureRow(row.current, state.inTable) });
  }, [fit, fitKey, state.inTable]);

  const shown = (key: string) => fit === null || !fit.folded.has(key);
  const toolsForm = fit === null ? (state.inTable ? 'row' : 'none') : fit.tools;
  const folding = fit === null || fit.folded.size > 0;

  const plain: Record<string, PlainTool> = {
    bold: tool('bold', t('Kalın'), <b className="tb-letter">B</b>, state.bold, () => toggleMark(editor, 'bold')),
    italic: tool('italic', t('İtalik'), <i className="tb-letter">I</i>, state.italic, () =>
      toggleMark(editor, 'italic')),
    underline: tool('underline', t('Altı çizili'), <u className="tb-letter">U</u>, state.underline, () =>
      toggleMark(editor, 'underline')),
    strike: tool('strike', t('Üstü çizili'), <s className="tb-letter">S</s>, state.strike, () =>
      toggleMark(editor, 'strike')),
    h1: tool('h1', t('Başlık 1'), <span className="tb-txt">H1</span>, state.h1, () => toggleHeading(editor, 1)),
    h2: tool('h2', t('Başlık 2'), <span className="tb-txt">H2</span>, state.h2, () => toggleHeading(editor, 2)),
    checklist: tool('checklist', t('Onay listesi'), <Icon name="check" size={15} />, state.checklist, () =>
      toggleChecklist(editor)),
    bulletList: tool('bulletList', t('Madde listesi'), <Icon name="list" size={15} />, state.bulletList, () =>
      toggleBulletList(editor)),
    numberedList: tool('numberedList', t('Numaralı liste'), <Icon name="list-ordered" size={15} />, state.numberedList, () =>
      toggleNumberedList(editor)),
    quote: tool('quote', t('Alıntı'), <Icon name="quote" size={15} />, state.quote, () => toggleQuote(editor)),
    codeBlock: tool('codeBlock', t('Kod bloğu'), <Icon name="code" size={15} />, state.codeBlock, () =>
      toggleCodeBlock(editor)),
    table: tool('table', t('Tablo'), <Icon name="table" size={15} />, false, () => insertTable(editor)),
  };
  const button = (key: string) =>
    shown(key) && (
      <ToolbarButton key={key} tb={key} label={plain[key].label} on={plain[key].on} onClick={plain[key].run}>
        {plain[key].face}
      </ToolbarButton>
    );
  const separator = (key: string, members: readonly string[]) =>
    (fit === null || members.some((member) => !fit.folded.has(member))) && <span className="tb-sep" data-tb={key} />;
  const folded = foldOrder.filter((key) => !shown(key)).sort((a, b) => toolOrder.indexOf(a) - toolOrder.indexOf(b));

  return (
    <div className="editor-toolbar" ref={row}>
      <div className="tb-block" data-tb="block">
        <ToolbarButton className="accent" label={t('Blok ekle')} onClick={() => setBlockOpen(!blockOpen)}>
          <Icon name="plus2" size={16} />
        </ToolbarButton>
        {blockOpen && (
          <BlockMenu editor={editor} onChooseImage={props.onChooseImage} onClose={() => setBlockOpen(false)} />
        )}
      </div>
      {separator('sep-marks', marks)}
      {marks.map(button)}
      <span className="tb-sep" data-tb="sep-headings" />
      {button('h1')}
      {button('h2')}
      <div className="tb-block" data-tb="size">
        <ToolbarButton label={t('Yazı boyutu')} onClick={() => setSizeOpen(!sizeOpen)}>
          <span className="tb-txt">px</span>
        </ToolbarButton>
        {sizeOpen && <SizeMenu editor={editor} current={state.fontSize} onClose={() => setSizeOpen(false)} />}
      </div>
      {separator('sep-blocks', blocks)}
      {blocks.map(button)}
      <span className="tb-sep" data-tb="sep-links" />
      <div className="tb-block" data-tb="link">
        <LinkPicker editor={editor} openId={note.id} notes={props.notes} domains={props.domains} />
      </div>
      {toolsForm === 'row' && (
        <div className="table-tools" data-tb="tools">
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
      {toolsForm === 'menu' && (
        <div className="tb-block" data-tb="tools">
          {/* The chevron tells it from the button that inserts a table. */}
          <ToolbarButton label={t('Tablo araçları')} on={toolsOpen} onClick={() => setToolsOpen(!toolsOpen)}>
            <Icon name="table" size={14} />
            <Icon name="chevron-down" size={9} />
          </ToolbarButton>
          {toolsOpen && <TableToolsMenu editor={editor} onClose={() => setToolsOpen(false)} />}
        </div>
      )}
      {folding && (
        <div className="tb-block" data-tb="more">
          <ToolbarButton label={t('Diğer araçlar')} on={moreOpen} onClick={() => setMoreOpen(!moreOpen)}>
            <Icon name="more" size={15} />
          </ToolbarButton>
          {moreOpen && (
            <Popup className="block-menu more-menu" onClose={() => setMoreOpen(false)}>
              {folded.map((key) => (
                <MenuItem key={key} tool={plain[key]} onDone={() => setMoreOpen(false)} />
              ))}
            </Popup>
          )}
        </div>
      )}
      <div className="tb-spacer" data-tb="spacer" />
      <ToolbarButton tb="backlinks" label={t('İlişkili notlar')} on={props.showLinks} onClick={props.onToggleLinks}>
        <Icon name="corner-up-left" size={15} />
        {props.backlinkCount > 0 && <span className="tb-badge">{props.backlinkCount}</span>}
      </ToolbarButton>
      <ToolbarButton
        tb="lock"
        label={note.locked ? t('Kilidi kaldır') : t('Kilitle')}
        on={note.locked}
        onClick={props.onLock}
      >
        <Icon name="lock" size={15} />
      </ToolbarButton>
      <ToolbarButton tb="trash" label={t('Çöp kutusuna at')} onClick={props.onDelete}>
        <Icon name="trash" size={15} />
      </ToolbarButton>
    </div>
  );
}

// Row order of the plain buttons, which the overflow menu keeps.
const toolOrder = [...marks, 'h1', 'h2', ...blocks];

function MenuItem({ tool, onDone }: { tool: PlainTool; onDone: () => void }) {
  return (
    <button
      type="button"
      className={tool.on ? 'block-item on' : 'block-item'}
      onMouseDown={(event) => event.preventDefault()}
      onClick={() => {
        tool.run();
        onDone();
      }}
    >
      <span className="more-face">{tool.face}</span>
      <span className="more-label">{tool.label}</span>
      {tool.on && <span className="size-dot" />}
    </button>
  );
}

function TableToolsMenu({ editor, onClose }: { editor: Editor; onClose: () => void }) {
  const t = useTranslate();
  return (
    <Popup className="block-menu table-menu" onClose={onClose}>
      {tableTools.map((tool) => (
        <button
          key={tool.label}
          type="button"
          className={tool.danger ? 'block-item danger' : 'block-item'}
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => {
            tool.run(editor);
            onClose();
          }}
        >
          {t(tool.label)}
        </button>
      ))}
    </Popup>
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
