import { useEffect, useState } from 'react';
import { createPortal } from 'react-dom';

type Listener = (text: string) => void;
const listeners = new Set<Listener>();

// Shows a short, already translated message at the bottom of the window; a newer one takes its place. Without a
// mounted layer (the app is locked) nothing is shown.
export function showNotice(text: string): void {
  for (const listener of listeners) listener(text);
}

const noticeMs = 4000;

// Mounted once in the window, like the tooltips.
export function NoticeLayer() {
  const [shown, setShown] = useState<{ text: string } | null>(null);

  useEffect(() => {
    // A new object each time, so a repeated text shows its full time again.
    const listener: Listener = (text) => setShown({ text });
    listeners.add(listener);
    return () => {
      listeners.delete(listener);
    };
  }, []);

  useEffect(() => {
    if (!shown) return;
    const timer = setTimeout(() => setShown(null), noticeMs);
    return () => clearTimeout(timer);
  }, [shown]);

  if (!shown) return null;
  return createPortal(
    <div className="notice" role="status">
      {shown.text}
    </div>,
    document.body,
  );
}
