import { lazy, Suspense, type ComponentType } from 'react';
import { NotesScreen } from '../../notes/NotesScreen';
import { useStoreValue } from '../../store/StoreProvider';
import { SectionLock } from '../../vault/SectionLock';
import { useTranslate } from '../../frame/i18n/LanguageProvider';
import { FailureBoundary } from '../FailureBoundary';
import { navItems } from './navItems';

// Every screen but the notes screen is a file of its own, loaded the first time it is shown, so the lock screen
// and the first screen after it wait for none of them.
const DomainsScreen = lazy(() => import('../../domains/DomainsScreen').then((m) => ({ default: m.DomainsScreen })));
const VaultScreen = lazy(() => import('../../vault/VaultScreen').then((m) => ({ default: m.VaultScreen })));
const FinanceScreen = lazy(() => import('../../finance/FinanceScreen').then((m) => ({ default: m.FinanceScreen })));
const LinksScreen = lazy(() => import('../../links/LinksScreen').then((m) => ({ default: m.LinksScreen })));
const WorkScreen = lazy(() => import('../../work/WorkScreen').then((m) => ({ default: m.WorkScreen })));

// Screen id → its screen; an id not listed here (a stale stored one) shows the notes screen.
const screens: Readonly<Record<string, ComponentType>> = {
  notes: NotesScreen,
  crm: DomainsScreen,
  vault: VaultScreen,
  finance: FinanceScreen,
  bookmarks: LinksScreen,
  work: WorkScreen,
};

interface Protection {
  title: string;
  hint: string;
}

const protectedScreens: Readonly<Record<string, Protection>> = {
  finance: { title: 'Gelir – Gider', hint: 'Finans kayıtları parola korumalı.' },
  vault: { title: 'Şifre Kasası', hint: 'Kasa parola korumalı.' },
};

// Every switch mounts the screen afresh (keyed by id), so its view state and its section lock start closed; the
// two protected screens never share a lock. While a screen's file loads, the stage stays empty; a screen that
// fails to load or to draw leaves its frame with a message, and the rail still switches away.
// Nothing opens from a data folder that cannot be read, since its files may hold the newest changes: the user is
// told which files and what to do, rather than watching the records open for ever.
const unreadableText =
  'Kayıtlar okunamadı: veri klasöründeki yedek dosyası (data-backup.json) ya da günlük dosyası (data-journal.jsonl) okunamıyor. Bu oturumda hiçbir değişiklik kaydedilmez. Dosyaların izinlerini denetleyin ya da onları bir yedekten geri koyun, sonra uygulamayı yeniden başlatın.';

export function ScreenRouter() {
  const t = useTranslate();
  const screen = useStoreValue((s) => s.screen);
  // Until the stored records are read nothing is drawn that they would replace, so nothing is typed into it.
  const opening = useStoreValue((s) => s.opening);
  const unreadable = useStoreValue((s) => s.unreadable);
  if (opening) {
    return (
      <div className="screen-col">
        <div className="notes-empty" role={unreadable ? 'alert' : 'status'}>
          {unreadable ? t(unreadableText) : t('Kayıtlar açılıyor…')}
        </div>
      </div>
    );
  }
  const id = Object.hasOwn(screens, screen) ? screen : 'notes';
  const Screen = screens[id];
  const protection = protectedScreens[id];
  const loaded = (
    <Suspense fallback={<div className="screen-col" />}>
      <Screen />
    </Suspense>
  );
  return (
    <FailureBoundary key={id} fallback={<FailedScreen />}>
      {protection ? (
        <SectionLock title={t(protection.title)} hint={t(protection.hint)}>
          {loaded}
        </SectionLock>
      ) : (
        loaded
      )}
    </FailureBoundary>
  );
}

// The screen's frame under its rail label, with the message in place of the screen.
function FailedScreen() {
  const t = useTranslate();
  const screen = useStoreValue((s) => s.screen);
  const item = navItems.find((entry) => entry.id === screen) ?? navItems[0];
  return (
    <div className="screen-col">
      <div className="sec-head">
        <div>
          <div className="h">{t(item.label)}</div>
          <div className="sub">{t('Bu ekran açılamadı.')}</div>
        </div>
        <div className="spacer" />
      </div>
    </div>
  );
}
