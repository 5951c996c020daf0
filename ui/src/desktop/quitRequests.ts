// Ending the app without losing what was just typed. The page is where a quit is carried out: Ctrl+Q is a key of
// the page, so it is handled after the keys typed before it (a shell accelerator would overtake them), and the
// shell's own ways out (the menu-bar icon's quit, a termination signal, the restart after an update) hand the
// page a key of their own, which reaches it behind every key still on its way. Either key makes the pending
// writes and then asks the shell to exit; the shell goes on without an answer after a short while.
import { invoke, isDesktopShell } from './shell';

type Flush = () => Promise<void> | void;

// The key the shell sends when it wants to end; keyboards hardly have it. The web engine hands it to the page as
// key "Unidentified" with the key code of F24 (135), so the code is what tells it from other keys.
export const shellQuitKey = 'F24';
export const shellQuitKeyCode = 135;

const flushes = new Set<Flush>();
// Asked, once the pending writes are made, before a quit the user started; false keeps the app running.
let quitQuestion: (() => Promise<boolean>) | null = null;

// Runs every registered flush; a failing one does not keep the others from running or the app from quitting.
export async function flushBeforeQuit(): Promise<void> {
  await Promise.all(
    [...flushes].map(async (flush) => {
      try {
        await flush();
      } catch (error) {
        console.warn('[quit] a pending write failed before quitting:', error);
      }
    }),
  );
}

// Registers a flush to run before the app quits; returns its removal.
export function onQuitRequest(flush: Flush): () => void {
  flushes.add(flush);
  return () => {
    flushes.delete(flush);
  };
}

// Registers the question asked before a quit the user started; returns its removal.
export function onQuitQuestion(ask: () => Promise<boolean>): () => void {
  quitQuestion = ask;
  return () => {
    if (quitQuestion === ask) quitQuestion = null;
  };
}

// Resolves true once the shell was asked to exit; false when the question kept the app running.
export async function quitApp(ask = false): Promise<boolean> {
  await flushBeforeQuit();
  if (ask && quitQuestion && !(await quitQuestion())) return false;
  await invoke('plugin:process|exit', { code: 0 });
  return true;
}

function isQuitKey(event: KeyboardEvent): boolean {
  if (event.key === shellQuitKey || event.keyCode === shellQuitKeyCode) return true;
  return event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey && (event.key === 'q' || event.key === 'Q');
}

// Ctrl+Q anywhere in the window, the lock screen included; only inside the shell (a browser's Ctrl+Q is its own).
// Ctrl+Q asks first when the question says so; the shell's key does not, since the shell ends the app soon after
// sending it whatever the page does.
export function installQuitKey(quit: (ask: boolean) => Promise<boolean | void> = quitApp): () => void {
  if (!isDesktopShell()) return () => {};
  let quitting = false;
  const onKey = (event: KeyboardEvent) => {
    if (!isQuitKey(event)) return;
    event.preventDefault();
    if (quitting) return;
    quitting = true;
    const ask = event.key !== shellQuitKey && event.keyCode !== shellQuitKeyCode;
    void quit(ask).then(
      (exited) => {
        if (exited === false) quitting = false;
      },
      (error: unknown) => {
        quitting = false;
        console.warn('[quit] the shell did not quit:', error);
      },
    );
  };
  window.addEventListener('keydown', onKey, true);
  return () => window.removeEventListener('keydown', onKey, true);
}
