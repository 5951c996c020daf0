import { useState } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { FormDialog } from '../frame/ui/Modal';
import type { Bookmark, NewRecord } from '../store/types';
import { bookmarkDefaults, bookmarkRecord, formOf, type BookmarkForm } from './bookmarkList';

export interface LinkDialogProps {
  initial?: Bookmark;
  onClose: () => void;
  onAdd: (bookmark: NewRecord<Bookmark>) => void;
  onUpdate: (id: string, bookmark: Partial<Bookmark>) => void;
  // Given only when editing: asks and deletes `initial`; the dialog closes before the question.
  onDelete?: () => void;
}

export function LinkDialog({ initial, onClose, onAdd, onUpdate, onDelete }: LinkDialogProps) {
  const t = useTranslate();
  const [form, setForm] = useState<BookmarkForm>(() => (initial ? formOf(initial) : { ...bookmarkDefaults }));
  const set = (member: keyof BookmarkForm) => (event: { target: { value: string } }) =>
    setForm((f) => ({ ...f, [member]: event.target.value }));

  const saveBookmark = () => {
    const record = bookmarkRecord(form);
    if (!record) return;
    if (initial) onUpdate(initial.id, record);
    else onAdd(record);
    onClose();
  };

  return (
    <FormDialog
      title={initial ? t('Bağlantıyı düzenle') : t('Yeni bağlantı')}
      icon="bookmarks"
      className="wide spaced-title link-dialog"
      onClose={onClose}
      onSave={saveBookmark}
      onDelete={
        onDelete &&
        (() => {
          onClose();
          onDelete();
        })
      }
    >
      <label className="fld">
        <span>URL</span>
        <input autoFocus value={form.url} onChange={set('url')} placeholder="ornek.com" />
      </label>
      <div className="form-two">
        <label className="fld">
          <span>{t('Başlık')}</span>
          <input value={form.title} onChange={set('title')} placeholder={t('opsiyonel')} />
        </label>
        <label className="fld">
          <span>{t('Grup')}</span>
          <input value={form.group} onChange={set('group')} placeholder={t('Genel')} />
        </label>
      </div>
      <label className="fld">
        <span>{t('Not')}</span>
        <input value={form.note} onChange={set('note')} placeholder={t('Açıklama')} />
      </label>
    </FormDialog>
  );
}
