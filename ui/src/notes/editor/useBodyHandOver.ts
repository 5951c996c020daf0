// The editor's hand-over of a held body on every way out: the editor losing the focus (a click in the note list or
// on another tab), the editor going away (another note, a closed tab, the app lock taking the screen down), the page
// hidden or going, a quit request, and a change of the records from outside the editor. Once the page or the app is ending, or the editor goes, the store's pending
// writes are made at once after the hand-over, as nothing asynchronous may finish then.
import { useLayoutEffect, useRef, useState } from 'react';
import { onQuitRequest } from '../../desktop/quitRequests';
import { holdEdits } from '../../store/records/heldEdits';
import { BodyHandOver } from './bodyHandOver';

export function useBodyHandOver(deliver: () => void, flushSaves: () => Promise<void> | void): BodyHandOver {
  const latest = useRef({ deliver, flushSaves });
  useLayoutEffect(() => {
    latest.current = { deliver, flushSaves };
  });
  const [handOver] = useState(() => new BodyHandOver(() => latest.current.deliver()));

  useLayoutEffect(() => {
    const leave = () => {
      if (handOver.handOver()) void latest.current.flushSaves();
    };
    const onHidden = () => {
      if (document.visibilityState === 'hidden') leave();
    };
    window.addEventListener('pagehide', leave);
    document.addEventListener('visibilitychange', onHidden);
    const stopQuit = onQuitRequest(async () => {
      if (handOver.handOver()) await latest.current.flushSaves();
    });
    // A change from outside (an assistant's item for this note) first takes what the editor holds.
    const stopHolding = holdEdits(() => void handOver.handOver());
    return () => {
      window.removeEventListener('pagehide', leave);
      document.removeEventListener('visibilitychange', onHidden);
      stopQuit();
      stopHolding();
      leave();
    };
  }, [handOver]);
  return handOver;
}
