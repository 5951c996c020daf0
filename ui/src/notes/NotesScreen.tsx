// The notes screen: the folder pane with search and the note list, and the editor column with its tabs.
import { useCallback, useMemo, useRef, useState } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { useConfirm } from '../frame/ui/ConfirmProvider';
import { BoldCount } from '../frame/ui/BoldCount';
import { Icon } from '../frame/ui/Icon';
import { loopClosers } from '../store/records/folderLoops';
import { trashView, type Folder, type Note } from '../store/types';
import { NoteEditor } from './editor/NoteEditor';
import { exportNote } from './export/noteExport';
import { FolderSection } from './FolderSection';
import { useNoteLockView } from './lock/useNoteLockView';
import { NoteContextMenu, type NoteMenuActions } from './NoteContextMenu';
import { DeleteFolderDialog, DeleteNoteDialog, MoveNotesDialog, type DeleteNoteRequest } from './NoteDialogs';
import { NoteList } from './NoteList';
import { buildNoteList, clickRow, countersOf, ListedNotes, type Selection } from './noteList';
import type { RowHandlers } from './NoteListRow';
import { PaneBar } from './PaneBar';
import { ReminderDialog } from './ReminderDialog';
import { useStoreOps, useStoreValue } from '../store/StoreProvider';
import { TabBar } from './TabBar';
import { useNoteDrag } from './useNoteDrag';
import './notes.css';

const noSelection: Selection = { ids: new Set(), anchor: null };

export function NotesScreen() {
  const t = useTranslate();
  const confirm = useConfirm();
  const notes = useStoreValue((s) => s.notes);
  const folders = useStoreValue((s) => s.folders);
  const view = useStoreValue((s) => s.activeFolderId);
  const tabs = useStoreValue((s) => s.tabs);
  const activeNoteId = useStoreValue((s) => s.activeNoteId);
  const ops = useStoreOps();

  const [search, setSearch] = useState('');
  const [selection, setSelection] = useState<Selection>(noSelection);
  const [moveOpen, setMoveOpen] = useState(false);
  const [folderToDelete, setFolderToDelete] = useState<Folder | null>(null);
  const [noteToDelete, setNoteToDelete] = useState<DeleteNoteRequest | null>(null);
  const [reminderNote, setReminderNote] = useState<Note | null>(null);
  const [menu, setMenu] = useState<{ note: Note; x: number; y: number } | null>(null);
  const [showLinks, setShowLinks] = useState(false);

  // The tree shows restored folder loops broken where they close; a folder move makes that break in the records
  // first, so it acts on the tree as shown.
  const drag = useNoteDrag({
    ...ops,
    moveFolder: (id, parentId) => {
      for (const closer of loopClosers(folders)) ops.moveFolder(closer, null);
      ops.moveFolder(id, parentId);
    },
  });
  const { pressNoteGrip, noteWasJustDragged } = drag;
  const [listed] = useState(() => new ListedNotes());
  const groups = useMemo(() => buildNoteList(notes, folders, view, search, listed), [notes, folders, view, search, listed]);
  const counters = countersOf(notes);
  const inTrash = view === trashView;

  // The row handlers stay the same object, so rows redraw only when their own note or marks change.
  const latest = useRef({ selection, groups, ops });
  latest.current = { selection, groups, ops };
  const handlers = useMemo<RowHandlers>(
    () => ({
      onClick: (event, id) => {
        if (noteWasJustDragged()) return;
        const { selection: current, groups: shown, ops: o } = latest.current;
        const order = [...shown.pinned, ...shown.main].map((n) => n.id);
        const outcome = clickRow(current, id, order, { toggle: event.metaKey || event.ctrlKey, range: event.shiftKey });
        setSelection({ ids: outcome.ids, anchor: outcome.anchor });
        if (outcome.open) o.openNote(id);
      },
      onContextMenu: (event, note) => {
        event.preventDefault();
        setMenu({ note, x: event.clientX, y: event.clientY });
      },
      onGrip: pressNoteGrip,
      onPin: (id) => latest.current.ops.togglePin(id),
      onRestore: (id) => latest.current.ops.restoreNote(id),
      onPurge: (id) => latest.current.ops.purgeNote(id),
    }),
    [pressNoteGrip, noteWasJustDragged],
  );

  const askDelete = useCallback((note: Note, purge: boolean) => setNoteToDelete({ id: note.id, title: note.title, purge }), []);
  const menuActions: NoteMenuActions = {
    togglePin: ops.togglePin,
    toggleArchive: ops.toggleArchive,
    duplicateNote: ops.duplicateNote,
    restoreNote: ops.restoreNote,
    setColor: (id, color) => ops.updateNote(id, { color }),
    exportNote,
    openReminder: setReminderNote,
    askDelete,
  };

  const trashSelection = async () => {
    const ids = [...selection.ids];
    const ok = await confirm({
      title: t('Notları sil'),
      message: <BoldCount count={ids.length} text={t('{count} not çöp kutusuna taşınsın mı?', { count: ids.length })} />,
    });
    if (!ok) return;
    ops.deleteNotes(ids);
    setSelection(noSelection);
  };

  const emptyTrash = async () => {
    const ok = await confirm({
      title: t('Çöpü boşalt'),
      message: (
        <BoldCount
          count={counters.trash}
          text={t('Çöp kutusundaki {count} not kalıcı olarak silinsin mi? Geri alınamaz.', { count: counters.trash })}
        />
      ),
    });
    if (ok) ops.emptyTrash();
  };

  const activeNote = notes.find((n) => n.id === activeNoteId) ?? null;
  const lock = useNoteLockView(activeNote);
  const dragged = drag.view.source;
  const draggedNote = dragged?.kind === 'note' ? notes.find((n) => n.id === dragged.id) : undefined;
  const draggedFolder = dragged?.kind === 'folder' ? folders.find((f) => f.id === dragged.id) : undefined;

  return (
    <div className="notes-layout">
      <div className="pane">
        <div className="pane-head">
          <span className="pane-title">{t('Notlar')}</span>
          <button type="button" className="add" aria-label={t('Yeni not')} data-tooltip={t('Yeni not')} onClick={ops.addNote}>
            <Icon name="plus" size={15} />
          </button>
        </div>
        <label className="search">
          <Icon name="search" size={14} />
          <input placeholder={t('Notlarda ara…')} value={search} onChange={(e) => setSearch(e.target.value)} />
        </label>
        <FolderSection
          folders={folders}
          view={view}
          counters={counters}
          drag={drag.view}
          onView={ops.setActiveFolderId}
          onAddFolder={ops.addFolder}
          onRename={ops.renameFolder}
          onDelete={setFolderToDelete}
          onPressFolder={drag.pressFolder}
          wasJustDragged={drag.wasJustDragged}
        />
        <PaneBar
          selected={selection.ids.size}
          trashCount={inTrash ? counters.trash : 0}
          onMove={() => setMoveOpen(true)}
          onTrash={() => void trashSelection()}
          onClear={() => setSelection(noSelection)}
          onEmptyTrash={() => void emptyTrash()}
        />
        <NoteList
          groups={groups}
          inTrash={inTrash}
          activeNoteId={activeNoteId}
          selected={selection.ids}
          draggedId={dragged?.kind === 'note' ? dragged.id : null}
          overId={drag.view.target?.kind === 'note' ? drag.view.target.id : null}
          handlers={handlers}
        />
      </div>
      <div className="main-editor">
        {tabs.length > 0 && (
          <TabBar tabs={tabs} notes={notes} activeNoteId={activeNoteId} onActivate={ops.setActiveNoteId} onClose={ops.closeTab} />
        )}
        {!activeNote ? (
          <div className="editor-empty">{t('Bir not seç ya da yeni oluştur.')}</div>
        ) : lock.shownLocked ? (
          lock.lockScreen
        ) : (
          <>
            {lock.sealError}
            <NoteEditor
              key={activeNote.id}
              note={activeNote}
              initialBody={lock.initialBody}
              onBody={lock.onBody}
              showLinks={showLinks}
              onToggleLinks={() => setShowLinks((on) => !on)}
              onLock={lock.onLock}
              onDelete={() => askDelete(activeNote, false)}
            />
          </>
        )}
      </div>

      {dragged && drag.view.pointer && (
        <div className="drag-ghost" style={{ left: drag.view.pointer.x + 12, top: drag.view.pointer.y + 8 }}>
          <Icon name={dragged.kind === 'note' ? 'grip' : 'folder'} size={12} />
          <span>
            {dragged.kind === 'note' ? draggedNote?.title || t('Başlıksız') : (draggedFolder?.name ?? t('Klasör'))}
          </span>
        </div>
      )}
      {menu && <NoteContextMenu note={menu.note} x={menu.x} y={menu.y} actions={menuActions} onClose={() => setMenu(null)} />}
      {noteToDelete && (
        <DeleteNoteDialog
          request={noteToDelete}
          onConfirm={() => (noteToDelete.purge ? ops.purgeNote(noteToDelete.id) : ops.deleteNote(noteToDelete.id))}
          onClose={() => setNoteToDelete(null)}
        />
      )}
      {reminderNote && (
        <ReminderDialog
          note={reminderNote}
          onSet={(reminder) => ops.updateNote(reminderNote.id, { reminder })}
          onClose={() => setReminderNote(null)}
        />
      )}
      {moveOpen && (
        <MoveNotesDialog
          count={selection.ids.size}
          folders={folders}
          onPick={(folderId) => {
            ops.moveNotesToFolder([...selection.ids], folderId);
            setSelection(noSelection);
            setMoveOpen(false);
          }}
          onClose={() => setMoveOpen(false)}
        />
      )}
      {folderToDelete && (
        <DeleteFolderDialog
          name={folderToDelete.name}
          onConfirm={() => ops.deleteFolder(folderToDelete.id)}
          onClose={() => setFolderToDelete(null)}
        />
      )}
      {lock.dialog}
    </div>
  );
}
