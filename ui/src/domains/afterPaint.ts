// Work that must not hold back the frame that shows the user's own input: it starts once that frame is painted.
import { useEffect, useState } from 'react';

// Runs `run` after the next frame has been painted (a frame callback, then a message, which is handled once that
// frame is out). Returns a cancel function.
export function afterNextPaint(run: () => void): () => void {
  let cancelled = false;
  const frame = requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      if (!cancelled) run();
    };
    channel.port2.postMessage(null);
  });
  return () => {
    cancelled = true;
    cancelAnimationFrame(frame);
  };
}

// `value` as it was when the last frame was painted: a new value is taken over only after the frame that carried
// its cause. Values that follow each other faster than frames are taken over once, the last one.
export function useValueAfterPaint<T>(value: T): T {
  const [shown, setShown] = useState(value);
  useEffect(() => afterNextPaint(() => setShown(() => value)), [value]);
  return shown;
}
