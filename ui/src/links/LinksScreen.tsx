import { useMemo, useState } from 'react';
import { openExternal } from '../desktop';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { useConfirm } from '../frame/ui/ConfirmProvider';
import { Icon } from '../frame/ui/Icon';
import { useStoreOps, useStoreValue } from '../store/StoreProvider';
import type { Bookmark } from '../store/types';
import { defaultGroup, displayTitle, formOf, hostOf, listBookmarks } from './bookmarkList';
import { LinkDialog } from './LinkDialog';
import './links.css';

type DialogState = null | { bookmark: Bookmark | null };

export function LinksScreen() {
  const t = useTranslate();
  const confirm = useConfirm();
  const bookmarks = useStoreValue((s) => s.bookmarks);
  const { addBookmark, updateBookmark, deleteBookmark } = useStoreOps();
  const [search, setSearch] = useState('');
  const [dialog, setDialog] = useState<DialogState>(null);
  const shown = useMemo(() => listBookmarks(bookmarks, search), [bookmarks, search]);

  const deleteBookmarkAsk = async (bookmark: Bookmark) => {
    const yes = await confirm({
      title: t('Bağlantıyı sil'),
      message: (
        <>
          <b>{displayTitle(bookmark)}</b> {t('silinsin mi?')}
        </>
      ),
    });
    if (yes) deleteBookmark(bookmark.id);
  };

  const editing = dialog?.bookmark ?? null;

  return (
    <div className="screen-col">
      <div className="sec-head">
        <div>
          <div className="h">{t('Bağlantılar')}</div>
          <div className="sub">{t('{n} kayıtlı bağlantı', { n: bookmarks.length })}</div>
        </div>
        <div className="spacer" />
        <button type="button" className="pill-btn primary" onClick={() => setDialog({ bookmark: null })}>
          <Icon name="plus" size={14} /> {t('Bağlantı ekle')}
        </button>
      </div>
      <div className="crm-filters">
        <label className="filter grow">
          <Icon name="search" size={14} />
          <input value={search} placeholder={t('Bağlantılarda ara…')} onChange={(e) => setSearch(e.target.value)} />
        </label>
      </div>
      <div className="table-scroll">
        {bookmarks.length === 0 ? (
          <div className="notes-empty">{t('Bağlantı yok. “Bağlantı ekle” ile başla.')}</div>
        ) : (
          <table className="crm links-table">
            <thead>
              <tr>
                <th>{t('Başlık')}</th>
                <th>{t('Adres')}</th>
                <th>{t('Grup')}</th>
                <th>{t('Not')}</th>
                <th />
              </tr>
            </thead>
            <tbody>
              {shown.map((bookmark) => {
                const { url, group, note } = formOf(bookmark);
                return (
                  <tr key={bookmark.id} className="crm-row" onClick={() => setDialog({ bookmark })}>
                    <td className="dom">{displayTitle(bookmark)}</td>
                    <td className="prov">{hostOf(url)}</td>
                    <td>
                      <span className="fin-tag">{t(group || defaultGroup)}</span>
                    </td>
                    <td className="fin-note">{note || '—'}</td>
                    <td className="ta-r" onClick={(e) => e.stopPropagation()}>
                      <button
                        type="button"
                        className="row-open"
                        aria-label={t('Webde aç')}
                        data-tooltip={t('Webde aç')}
                        onClick={() => void openExternal(url)}
                      >
                        <Icon name="external" size={14} />
                      </button>
                      <button
                        type="button"
                        className="row-del"
                        aria-label={t('Sil')}
                        data-tooltip={t('Sil')}
                        onClick={() => void deleteBookmarkAsk(bookmark)}
                      >
                        <Icon name="trash" size={14} />
                      </button>
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        )}
      </div>
      {dialog && (
        <LinkDialog
          initial={editing ?? undefined}
          onClose={() => setDialog(null)}
          onAdd={addBookmark}
          onUpdate={updateBookmark}
          onDelete={editing ? () => void deleteBookmarkAsk(editing) : undefined}
        />
      )}
    </div>
  );
}
