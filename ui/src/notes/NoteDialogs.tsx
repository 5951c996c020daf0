// The screen's confirmation and choice dialogs: moving the selection, deleting a folder, deleting a note.
import type { ReactNode } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { BoldCount } from '../frame/ui/BoldCount';
import { Icon } from '../frame/ui/Icon';
import { Modal } from '../frame/ui/Modal';
import type { Folder } from '../store/types';

export function MoveNotesDialog(props: { count: number; folders: Folder[]; onPick: (folderId: string | null) => void; onClose: () => void }) {
  const t = useTranslate();
  return (
    <Modal title={t('Klasöre taşı')} icon="folder" onClose={props.onClose}>
      <p className="modal-text">
        <BoldCount count={props.count} text={t('{count} not seçili. Hangi klasöre taşınsın?', { count: props.count })} />
      </p>
      <div className="move-list">
        <button type="button" className="move-item" onClick={() => props.onPick(null)}>
          <Icon name="notes" size={14} />
          {t('Tüm Notlar (kök)')}
        </button>
        {props.folders.map((f) => (
          <button key={f.id} type="button" className="move-item" onClick={() => props.onPick(f.id)}>
            <Icon name="folder" size={14} />
            {f.name}
          </button>
        ))}
      </div>
    </Modal>
  );
}

function ConfirmBox(props: { title: string; icon: string; message: ReactNode; onConfirm: () => void; onClose: () => void }) {
  const t = useTranslate();
  return (
    <Modal
      title={props.title}
      icon={props.icon}
      actions={
        <>
          <button type="button" className="pill-btn" onClick={props.onClose}>
            {t('İptal')}
          </button>
          <button
            type="button"
            className="pill-btn danger-btn"
            onClick={() => {
              props.onConfirm();
              props.onClose();
            }}
          >
            {t('Sil')}
          </button>
        </>
      }
    >
      <p className="modal-text">{props.message}</p>
    </Modal>
  );
}

export function DeleteFolderDialog(props: { name: string; onConfirm: () => void; onClose: () => void }) {
  const t = useTranslate();
  const text = t(
    'klasörü silinsin mi? İçindeki notlar “Tüm Notlar”a taşınır, alt klasörler bir üst seviyeye çıkar. Not kaybı olmaz.',
  );
  return (
    <ConfirmBox
      title={t('Klasörü sil')}
      icon="trash"
      message={
        <>
          <b>{props.name}</b> {text}
        </>
      }
      onConfirm={props.onConfirm}
      onClose={props.onClose}
    />
  );
}

export interface DeleteNoteRequest {
  id: string;
  title: string;
  purge: boolean;
}

export function DeleteNoteDialog(props: { request: DeleteNoteRequest; onConfirm: () => void; onClose: () => void }) {
  const t = useTranslate();
  const { title, purge } = props.request;
  const text = purge
    ? t('kalıcı olarak silinsin mi? Bu işlem geri alınamaz.')
    : t("çöp kutusuna taşınsın mı? Silinenler'den geri alabilirsin.");
  return (
    <ConfirmBox
      title={purge ? t('Kalıcı sil') : t('Notu sil')}
      icon="trash"
      message={
        <>
          <b>{title || t('Başlıksız')}</b> {text}
        </>
      }
      onConfirm={props.onConfirm}
      onClose={props.onClose}
    />
  );
}
