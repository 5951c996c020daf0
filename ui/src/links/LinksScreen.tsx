import { useMemo, useState } from 'react';
import { openLink } from '../frame/openLink';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { useConfirm } from '../frame/ui/ConfirmProvider';
import { ScreenHead } from '../frame/ui/ScreenHead';
import { SearchFilter } from '../frame/ui/SearchFilter';
import { RowButton } from '../frame/ui/RowButton';
import { useStoreOps, useStoreValue } from '../store/StoreProvider';
import type { Bookmark } from '../store/types';
import { hostOf } from '../frame/hostOf';
import { defaultGroup, displayTitle, formOf, listBookmarks } from './bookmarkList';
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
      <ScreenHead
        title={t('Bağlantılar')}
        sub={t('{n} kayıtlı bağlantı', { n: bookmarks.length })}
        addLabel={t('Bağlantı ekle')}
        onAdd={() => setDialog({ bookmark: null })}
      />
      <SearchFilter value={search} onChange={setSearch} placeholder={t('Bağlantılarda ara…')} />
      <div className="table-scroll">
        {bookmarks.length === 0 ? (
          <div className="notes-empty">{t('Bağlantı yok. “Bağlantı ekle” ile başla.')}</div>
        ) : (
          <table className="crm links-table">
            <thead>
              <tr>
                <th className="links-col-title">{t('Başlık')}</th>
                <th className="links-col-address">{t('Adres')}</th>
                <th className="links-col-group">{t('Grup')}</th>
                <th>{t('Not')}</th>
                <th className="links-col-actions" />
              </tr>
            </thead>
            <tbody>
              {shown.map((bookmark) => {
                const { url, group, note } = formOf(bookmark);
                return (
                  <tr key={bookmark.id} className="crm-row" onClick={() => setDialog({ bookmark })}>
                    <td className="dom">{displayTitle(bookmark)}</td>
                    <td className="prov" data-cut-tip="">
                      {hostOf(url)}
                    </td>
                    <td>
                      <span className="fin-tag" data-cut-tip="">
                        {t(group || defaultGroup)}
                      </span>
                    </td>
                    <td className="fin-note">{note || '—'}</td>
                    <td className="ta-r" onClick={(e) => e.stopPropagation()}>
                      <RowButton icon="external" label={t('Webde aç')} onClick={() => void openLink(url)} />
                      <RowButton
                        icon="trash"
                        label={t('Sil')}
                        className="row-del"
                        onClick={() => void deleteBookmarkAsk(bookmark)}
                      />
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
