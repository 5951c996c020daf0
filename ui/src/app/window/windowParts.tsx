// The window's dialogs that load from files of their own, and its background services.
import { lazy, Suspense } from 'react';
import { RenewalNotifier } from '../../domains/RenewalNotifier';
import { NoteReminderService } from '../../notes/NoteReminderService';
import type { Theme } from './theme';

// Its own file, loaded the first time the window renders; nothing stands in its place meanwhile.
const InboxService = lazy(() => import('../../assistant/InboxService').then((m) => ({ default: m.InboxService })));
// Files of their own too, loaded the first time they are opened: nothing before that waits for them.
const SettingsDialog = lazy(() => import('../settings/SettingsDialog').then((m) => ({ default: m.SettingsDialog })));
const TimerDialog = lazy(() => import('../../work/TimerDialog').then((m) => ({ default: m.TimerDialog })));

export function LazySettingsDialog(props: { theme: Theme; onToggle: () => void; onClose: () => void }) {
  return (
    <Suspense fallback={null}>
      <SettingsDialog {...props} />
    </Suspense>
  );
}

export function LazyTimerDialog(props: { onClose: () => void }) {
  return (
    <Suspense fallback={null}>
      <TimerDialog {...props} />
    </Suspense>
  );
}

// Background services that live only while the app is unlocked: note reminders, renewal notices and the
// assistant inbox (the last one loaded lazily).
export function WindowServices() {
  return (
    <>
      <NoteReminderService />
      <RenewalNotifier />
      <Suspense fallback={null}>
        <InboxService />
      </Suspense>
    </>
  );
}
