// Ending the app without losing what was just typed. The shell quits only through the page (Ctrl+Q) or after
// asking it (the tray's quit, a termination signal, the restart after an update): it calls the page's flush
// function, waits for its answer for a short while, and only then takes the window down. Ctrl+Q is a key of the
// page, so it is handled after the keys typed before it, which a shell accelerator would overtake.
import { invoke, isDesktopShell } from './shell';

type Flush = () => Promise<void> | void;

// The name the shell calls; it answers true once every pending write has been made.
const flushFunctionName = '__VELORA_FLUSH__';
const flushes = new Set<Flush>();

// Runs every registered flush; a failing one does not keep the others from running or the app from quitting.
export async function flushBeforeQuit(): Promise<void> {
  await Promise.all([...flushes].map(async (flush) => {
    try {
      await flush();
    } catch (error) {
      console.warn('[quit] a pending write failed before quitting:', error);
    }
  }));
}

// Registers a flush for the shell's quit; returns its removal.
export function onQuitRequest(flush: Flush): () => void {
  flushes.add(flush);
  (globalThis as Record<string, unknown>)[flushFunctionName] = () => flushBeforeQuit().then(() => true);
  return () => {
    flushes.delete(flush);
  };
}

export async function quitApp(): Promise<void> {
  await flushBeforeQuit();
  await invoke('plugin:process|exit', { code: 0 });
}

function isQuitKey(event: KeyboardEvent): boolean {
  return event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey && (event.key === 'q' || event.key === 'Q');
}

// Ctrl+Q anywhere in the window, the lock screen included; only inside the shell (a browser's Ctrl+Q is its own).
export function installQuitKey(quit: () => Promise<void> = quitApp): () => void {
  if (!isDesktopShell()) return () => {};
  let quitting = false;
  const onKey = (event: KeyboardEvent) => {
    if (!isQuitKey(event)) return;
    event.preventDefault();
    if (quitting) return;
    quitting = true;
    void quit().catch((error: unknown) => {
      quitting = false;
      console.warn('[quit] the shell did not quit:', error);
    });
  };
  window.addEventListener('keydown', onKey, true);
  return () => window.removeEventListener('keydown', onKey, true);
}
