import type { ReactNode } from 'react';

interface ToolbarButtonProps {
  on?: boolean;
  onClick: () => void;
  label: string;
  className?: string;
  children: ReactNode;
}

// Pressing the mouse keeps the focus (and so the selection) in the body; the click then acts on that selection.
export function ToolbarButton({ on = false, onClick, label, className, children }: ToolbarButtonProps) {
  const classes = ['tb', 'tb-btn', className, on ? 'on' : null].filter(Boolean).join(' ');
  return (
    <button
      type="button"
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

// A menu over a window-wide layer: a click anywhere outside only closes the menu.
export function Popup({ className, onClose, children }: PopupProps) {
  return (
    <>
      <div className="block-backdrop" onMouseDown={(event) => event.preventDefault()} onClick={onClose} />
      <div className={className}>{children}</div>
    </>
  );
}
