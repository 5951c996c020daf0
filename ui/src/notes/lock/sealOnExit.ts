// The open locked note's pending text is sealed on every way the page can end, before the store's own last writes:
// the page going (a reload, a closed window: nothing asynchronous finishes then), the quit request, and a hidden page
// (the window closed to the tray). The app lock takes the notes screen down, which seals on leaving the note.
import { onQuitRequest } from '../../desktop/quitRequests';
import type { NoteSealer } from './noteSealer';

export function sealOnExit(sealer: NoteSealer, flushSaves: () => Promise<void> | void): () => void {
  const onPageHide = () => {
    sealer.sealAllNow();
    void flushSaves();
  };
  const onHidden = () => {
    if (document.visibilityState === 'hidden') void sealer.sealAll();
  };
  window.addEventListener('pagehide', onPageHide);
  document.addEventListener('visibilitychange', onHidden);
  const stopQuit = onQuitRequest(async () => {
    await sealer.sealAll();
    await flushSaves();
  });
  return () => {
    window.removeEventListener('pagehide', onPageHide);
    document.removeEventListener('visibilitychange', onHidden);
    stopQuit();
  };
}
