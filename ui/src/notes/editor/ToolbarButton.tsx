import { useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';

interface ToolbarButtonProps {
  on?: boolean;
  onClick: () => void;
  label: string;
  className?: string;
  // The toolbar's name for the button when it stands in the row itself, so the row can measure it.
  tb?: string;
  children: ReactNode;
}

// Pressing the mouse keeps the focus (and so the selection) in the body; the click then acts on that selection.
export function ToolbarButton({ on = false, onClick, label, className, tb, children }: ToolbarButtonProps) {
  const classes = ['tb', 'tb-btn', className, on ? 'on' : null].filter(Boolean).join(' ');
  return (
    <button
      type="button"
      data-tb={tb}
      className={classes}
      data-tooltip={label}
      aria-label={label}
      onMouseDown={(event) => event.preventDefault()}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

interface PopupProps {
  className: string;
  onClose: () => void;
  children: ReactNode;
}

// A menu over a window-wide layer: a click anywhere outside only closes the menu. It is placed against the window,
// 6 px below its button and aligned to its left edge (moved left where the window ends), so a toolbar that scrolls
// sideways in a narrow window never cuts it off.
export function Popup({ className, onClose, children }: PopupProps) {
  const anchor = useRef<HTMLSpanElement>(null);
  const menu = useRef<HTMLDivElement>(null);
  // Unseen (but focusable, so a field inside can take the focus) until placed.
  const [place, setPlace] = useState<CSSProperties>({ position: 'fixed', opacity: 0 });

  useLayoutEffect(() => {
    const button = anchor.current?.parentElement?.getBoundingClientRect();
    const width = menu.current?.offsetWidth ?? 0;
    if (!button) return;
    const left = Math.max(8, Math.min(button.left, window.innerWidth - width - 8));
    setPlace({ position: 'fixed', top: button.bottom + 6, left });
  }, []);

  return (
    <>
      <span ref={anchor} hidden />
      <div className="block-backdrop" onMouseDown={(event) => event.preventDefault()} onClick={onClose} />
      <div ref={menu} className={className} style={place}>
        {children}
      </div>
    </>
  );
}
