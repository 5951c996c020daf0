// The folder section of the pane: the views, the folder tree with rename and the new-folder row.
import { memo, useRef, useState, type MouseEvent as ReactMouseEvent } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import { archiveView, trashView, type Folder } from '../store/types';
import type { DragView } from './useNoteDrag';
import { folderIndent, folderRows } from './folderTree';
import { rootTarget, type Counters } from './noteList';

interface FolderSectionProps {
  folders: Folder[];
  view: string | null;
  counters: Counters;
  drag: DragView;
  onView: (view: string | null) => void;
  onAddFolder: (name: string) => void;
  onRename: (id: string, name: string) => void;
  onDelete: (folder: Folder) => void;
  onPressFolder: (event: ReactMouseEvent, id: string) => void;
  wasJustDragged: () => boolean;
}

// Presses and clicks on a row's buttons and rename field reach neither its drag nor its click.
const keepInside = { onMouseDown: (e: ReactMouseEvent) => e.stopPropagation(), onClick: (e: ReactMouseEvent) => e.stopPropagation() };

export const FolderSection = memo(function FolderSection(props: FolderSectionProps) {
  const t = useTranslate();
  const { counters, view, drag } = props;
  const [adding, setAdding] = useState<string | null>(null);
  // Enter adds and hides the row, and hiding blurs its input: the flag keeps that blur from adding again.
  const committed = useRef(false);
  const [renaming, setRenaming] = useState<{ id: string; text: string } | null>(null);
  const isOver = (id: string) => drag.target?.kind === 'folder' && drag.target.id === id;

  const commitNew = () => {
    if (!committed.current && adding !== null && adding.trim() !== '') {
      committed.current = true;
      props.onAddFolder(adding.trim());
    }
    setAdding(null);
  };
  // Escape followed by the blur of the vanishing field must not rename after all.
  const renameEnded = useRef(false);
  const startRename = (folder: Folder) => {
    renameEnded.current = false;
    setRenaming({ id: folder.id, text: folder.name ?? '' });
  };
  const endRename = (save: boolean) => {
    if (renameEnded.current) return;
    renameEnded.current = true;
    if (renaming && save) props.onRename(renaming.id, renaming.text);
    setRenaming(null);
  };

  const viewRow = (id: string | null, label: string, icon: string, count: number, folderAttr?: string) => (
    <div
      className={`folder-item${view === id ? ' active' : ''}${folderAttr && isOver(folderAttr) ? ' drop-over' : ''}`}
      role="button"
      tabIndex={0}
      data-folder-id={folderAttr}
      onClick={() => props.onView(id)}
      onKeyDown={(e) => e.key === 'Enter' && props.onView(id)}
    >
      <Icon name={icon} size={14} />
      <span className="fi-name">{t(label)}</span>
      <span className="fi-count">{count}</span>
    </div>
  );

  return (
    <div className="folders">
      <div className="folders-head">
        <span>{t('Klasörler')}</span>
        <button
          type="button"
          className="folders-add"
          aria-label={t('Klasör ekle')}
          data-tooltip={t('Klasör ekle')}
          onClick={() => {
            committed.current = false;
            setAdding('');
          }}
        >
          <Icon name="plus" size={13} />
        </button>
      </div>
      {viewRow(null, 'Tüm Notlar', 'notes', counters.all, rootTarget)}
      {folderRows(props.folders).map(({ folder, depth }) => {
        const classes = ['folder-item', 'draggable'];
        if (view === folder.id) classes.push('active');
        if (isOver(folder.id)) classes.push('drop-over');
        if (drag.source?.kind === 'folder' && drag.source.id === folder.id) classes.push('dragging');
        const editing = renaming?.id === folder.id;
        return (
          <div
            key={folder.id}
            className={classes.join(' ')}
            role="button"
            tabIndex={0}
            data-folder-id={folder.id}
            style={{ paddingLeft: folderIndent(depth) }}
            onMouseDown={(e) => props.onPressFolder(e, folder.id)}
            onClick={() => {
              if (!props.wasJustDragged()) props.onView(folder.id);
            }}
            onKeyDown={(e) => e.key === 'Enter' && e.target === e.currentTarget && props.onView(folder.id)}
          >
            <span className="fi-grip">
              <Icon name="grip" size={12} />
            </span>
            <Icon name="folder" size={14} />
            {editing ? (
              <input
                className="fi-rename"
                autoFocus
                value={renaming.text}
                {...keepInside}
                onChange={(e) => setRenaming({ id: folder.id, text: e.target.value })}
                onKeyDown={(e) => {
                  if (e.key === 'Enter') endRename(true);
                  else if (e.key === 'Escape') endRename(false);
                }}
                onBlur={() => endRename(true)}
              />
            ) : (
              <span className="fi-name" onDoubleClick={() => startRename(folder)}>
                {folder.name}
              </span>
            )}
            <button
              type="button"
              className="fi-act"
              aria-label={t('Yeniden adlandır')}
              data-tooltip={t('Yeniden adlandır')}
              {...keepInside}
              onClick={(e) => {
                e.stopPropagation();
                startRename(folder);
              }}
            >
              <Icon name="pencil" size={12} />
            </button>
            <button
              type="button"
              className="fi-act fi-del"
              aria-label={t('Klasörü sil')}
              data-tooltip={t('Klasörü sil')}
              {...keepInside}
              onClick={(e) => {
                e.stopPropagation();
                props.onDelete(folder);
              }}
            >
              <Icon name="trash" size={12} />
            </button>
            <span className="fi-count">{counters.byFolder.get(folder.id) ?? 0}</span>
          </div>
        );
      })}
      {adding !== null && (
        <div className="folder-new">
          <Icon name="folder" size={14} />
          <input
            autoFocus
            placeholder={t('Klasör adı…')}
            value={adding}
            onChange={(e) => setAdding(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === 'Enter') commitNew();
              else if (e.key === 'Escape') {
                committed.current = true;
                setAdding(null);
              }
            }}
            onBlur={commitNew}
          />
        </div>
      )}
      {viewRow(archiveView, 'Arşiv', 'archive', counters.archive)}
      {viewRow(trashView, 'Silinenler', 'trash', counters.trash, trashView)}
    </div>
  );
});
