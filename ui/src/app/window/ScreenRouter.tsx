import type { ComponentType } from 'react';
import { DomainsScreen } from '../../domains/DomainsScreen';
import { NotesScreen } from '../../notes/NotesScreen';
import { useStoreValue } from '../../store/StoreProvider';
import { SectionLock } from '../../vault/SectionLock';
import { VaultScreen } from '../../vault/VaultScreen';
import { FinanceScreen } from '../../finance/FinanceScreen';
import { LinksScreen } from '../../links/LinksScreen';
import { WorkScreen } from '../../work/WorkScreen';
import { useTranslate } from '../../frame/i18n/LanguageProvider';
import { navItems } from './navItems';

// Screen id → its screen. A screen not yet listed here shows the empty screen frame under its rail label.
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

const knownScreens = new Set(navItems.map((item) => item.id));

// Every switch mounts the screen afresh (keyed by id), so its view state and its section lock start closed; the
// two protected screens never share a lock.
export function ScreenRouter() {
  const t = useTranslate();
  const screen = useStoreValue((s) => s.screen);
  const id = knownScreens.has(screen) ? screen : 'notes';
  const Screen = screens[id] ?? EmptyScreen;
  const protection = protectedScreens[id];
  if (protection) {
    return (
      <SectionLock key={id} title={t(protection.title)} hint={t(protection.hint)}>
        <Screen />
      </SectionLock>
    );
  }
  return <Screen key={id} />;
}

function EmptyScreen() {
  const t = useTranslate();
  const screen = useStoreValue((s) => s.screen);
  const item = navItems.find((entry) => entry.id === screen) ?? navItems[0];
  return (
    <div className="screen-col">
      <div className="sec-head">
        <div>
          <div className="h">{t(item.label)}</div>
        </div>
        <div className="spacer" />
      </div>
    </div>
  );
}
