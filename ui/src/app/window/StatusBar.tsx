import { useSyncExternalStore } from 'react';
import { onStorageHealth, storageUnwritable } from '../../desktop/storageHealth';
import { useStoreValue } from '../../store/StoreProvider';
import type { SaveStatus } from '../../store/types';
import { useTranslate } from '../../frame/i18n/LanguageProvider';

const saveTexts: Readonly<Record<SaveStatus, string>> = {
  saved: 'Yerel · kayıtlı',
  'backup-stale': 'Yerel · kayıtlı · yedek dosya yazılamadı',
  'backup-only': 'Yerel kayıt başarısız · yedek dosyaya yazıldı',
  failed: 'Kaydedilemedi',
  unread: 'Yedek dosyası okunamadı · kaydedilmiyor',
};

// The left item tells the outcome of the last save, so a refused write is never shown as saved.
export function StatusBar() {
  const t = useTranslate();
  const notes = useStoreValue((s) => s.notes);
  const domains = useStoreValue((s) => s.domains);
  const storeStatus = useStoreValue((s) => s.saveStatus);
  // The web view takes local writes it cannot keep: when the start found nothing writable, "saved" would be a lie.
  const unwritable = useSyncExternalStore(onStorageHealth, storageUnwritable);
  // A backup file that cannot be written either says the same: nothing of this run reaches the disk.
  const lost = unwritable && (storeStatus === 'saved' || storeStatus === 'backup-stale');
  const saveStatus = lost ? 'failed' : storeStatus;
  const saveText = lost ? 'Değişiklikler kaydedilemiyor' : saveTexts[saveStatus];
  const setAsideFile = useStoreValue((s) => s.setAsideFile);
  const kept = notes.filter((note) => !note.deleted).length;
  return (
    <footer className="statusbar">
      <span className={`sb-save ${saveStatus}`}>
        <span className="sb-dot" />
        {t(saveText)}
      </span>
      {setAsideFile && (
        <span className="sb-notice">{t('Yedek dosyası okunamadı, kenara alındı: {name}', { name: setAsideFile })}</span>
      )}
      <span className="sb-gap" />
      <span className="mono">{t('{n} not', { n: kept })}</span>
      <span className="mono">{t('{n} domain', { n: domains.length })}</span>
      <span className="mono">Velora CRM</span>
    </footer>
  );
}
