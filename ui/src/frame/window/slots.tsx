// Places in the window that other areas fill. Each stand-in draws nothing (the search slot keeps its place in the
// bar) until the real component replaces it here.
import type { Theme } from './theme';

// The title-bar search field; Command/Control+K focuses the first input inside `.cmdk`.
export function TitleBarSearch() {
  return <div className="cmdk" />;
}

// The stopwatch button of the title bar; `onOpen` opens the stopwatch dialog.
export function TimerButtonSlot(_props: { onOpen: () => void }) {
  return null;
}

export function SettingsDialogSlot(_props: { theme: Theme; onToggle: () => void; onClose: () => void }) {
  return null;
}

export function TimerDialogSlot(_props: { onClose: () => void }) {
  return null;
}

// Background services that live only while the app is unlocked: note reminders, renewal notices and the
// assistant inbox (the last one loaded lazily).
export function WindowServices() {
  return null;
}
