// Places in the window that other areas fill. Each stand-in draws nothing (the search slot keeps its place in the
// bar) until the real component replaces it here.
import { lazy, Suspense } from 'react';
import { RenewalNotifier } from '../../domains/RenewalNotifier';
import { NoteReminderService } from '../../notes/NoteReminderService';
import { GlobalSearch } from '../search/GlobalSearch';
import { TimerButton } from '../../work/TimerButton';
import type { Theme } from './theme';

// Its own file, loaded the first time the window renders; nothing stands in its place meanwhile.
const InboxService = lazy(() => import('../../assistant/InboxService').then((m) => ({ default: m.InboxService })));
// Files of their own too, loaded the first time they are opened: nothing before that waits for them.
const SettingsDialog = lazy(() => import('../settings/SettingsDialog').then((m) => ({ default: m.SettingsDialog })));
const TimerDialog = lazy(() => import('../../work/TimerDialog').then((m) => ({ default: m.TimerDialog })));

// The title-bar search field; Command/Control+K focuses the first input inside `.cmdk`.
export function TitleBarSearch() {
  return <GlobalSearch />;
}

// The stopwatch button of the title bar; `onOpen` opens the stopwatch dialog.
export function TimerButtonSlot(props: { onOpen: () => void }) {
  return <TimerButton {...props} />;
}

export function SettingsDialogSlot(props: { theme: Theme; onToggle: () => void; onClose: () => void }) {
  return (
    <Suspense fallback={null}>
      <SettingsDialog {...props} />
    </Suspense>
  );
}

export function TimerDialogSlot(props: { onClose: () => void }) {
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
