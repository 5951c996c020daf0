import { useSyncExternalStore } from 'react';
import { onStorageHealth, storageUnwritable } from '../desktop/storageHealth';
import { useTranslate } from '../frame/i18n/LanguageProvider';

// On the lock and first-run screens: the start found that nothing can be written, so what the user does next is lost.
export function StorageWarning() {
  const t = useTranslate();
  const unwritable = useSyncExternalStore(onStorageHealth, storageUnwritable);
  if (!unwritable) return null;
  return (
    <div className="lock-warn" role="alert">
      {t('Değişiklikler kaydedilemiyor: veriler diske yazılamıyor (disk dolu ya da salt okunur olabilir).')}
    </div>
  );
}
