import { useStoreValue } from '../../store/StoreProvider';
import type { SaveStatus } from '../../store/types';
import { useTranslate } from '../../frame/i18n/LanguageProvider';
import { countersOf } from '../../notes/noteList';

// Each status's text and the class that colours it.
const saveTexts: Readonly<Record<SaveStatus, { text: string; tone: string }>> = {
  saved: { text: 'Yerel · kayıtlı', tone: 'saved' },
  'folder-only': { text: 'Veri klasöründe kayıtlı', tone: 'saved' },
  'backup-stale': { text: 'Yerel · kayıtlı · yedek dosya yazılamadı', tone: 'backup-stale' },
  'backup-only': { text: 'Yerel kayıt başarısız · yedek dosyaya yazıldı', tone: 'backup-only' },
  failed: { text: 'Kaydedilemedi', tone: 'failed' },
  unread: { text: 'Yedek dosyası okunamadı · kaydedilmiyor', tone: 'unread' },
  unsaved: { text: 'Değişiklikler kaydedilemiyor', tone: 'failed' },
};

// The left item tells where the changes are kept (the store works it out), so a refused write is never shown as
// saved.
export function StatusBar() {
  const t = useTranslate();
  const notes = useStoreValue((s) => s.notes);
  const domains = useStoreValue((s) => s.domains);
  const saveStatus = useStoreValue((s) => s.saveStatus);
  const { text: saveText, tone } = saveTexts[saveStatus];
  const setAsideFile = useStoreValue((s) => s.setAsideFile);
  // Before the records are read there is nothing to count.
  const opening = useStoreValue((s) => s.opening);
  const { all, archive } = countersOf(notes);
  const kept = all + archive;
  return (
    <footer className="statusbar">
      <span className={`sb-save ${tone}`}>
        <span className="sb-dot" />
        {t(saveText)}
      </span>
      {setAsideFile && (
        <span className="sb-notice">
          {setAsideFile.startsWith('data-journal-aside-')
            ? t('Günlük dosyası kenara alındı: {name}', { name: setAsideFile })
            : t('Yedek dosyası okunamadı, kenara alındı: {name}', { name: setAsideFile })}
        </span>
      )}
      <span className="sb-gap" />
      {!opening && <span className="mono">{t('{n} not', { n: kept })}</span>}
      {!opening && <span className="mono">{t('{n} domain', { n: domains.length })}</span>}
      <span className="mono">Velora CRM</span>
    </footer>
  );
}
