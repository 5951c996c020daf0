import { useEffect } from 'react';
import { invoke, isDesktopShell } from '../desktop/shell';
import { readLocalJson, writeLocal } from '../desktop/localStore';
import { noticePermission, showNotice } from '../desktop/systemNotice';
import { loadSettings } from '../store/records/settings';
import { useStoreReader } from '../store/StoreProvider';
import type { Domain } from '../store/types';
import { dueNotices, trayTooltip } from './renewalNotices';

export const firedKey = 'velora:renewfired';
const checkEveryMs = 3_600_000;

function firedMemory(): string[] {
  const stored = readLocalJson(firedKey);
  return Array.isArray(stored) ? stored.filter((key): key is string => typeof key === 'string') : [];
}

// One check: the tooltip always (inside the shell), then the notices of bands not yet announced, only with the
// notification permission granted. The permission is asked for by the note reminders, never here.
export function renewalCheck(domains: readonly Domain[], now: number): void {
  if (isDesktopShell()) invoke('set_tray_tooltip', { text: trayTooltip(domains, now) }).catch(() => {});
  if (noticePermission() !== 'granted') return;
  const fired = firedMemory();
  const notices = dueNotices(domains, now, loadSettings().notifyDays, new Set(fired));
  if (notices.length === 0) return;
  // A notice that cannot be shown is not tried again: its key is kept all the same.
  for (const notice of notices) void showNotice(notice.title, notice.body);
  writeLocal(firedKey, JSON.stringify([...fired, ...notices.map((n) => n.key)]));
}

// Mounted while the app is unlocked: a check at once, then every hour; each reads the records as they are then.
export function RenewalNotifier() {
  const readStore = useStoreReader();
  useEffect(() => {
    const check = () => renewalCheck(readStore().domains, Date.now());
    check();
    const timer = setInterval(check, checkEveryMs);
    return () => clearInterval(timer);
  }, [readStore]);
  return null;
}
