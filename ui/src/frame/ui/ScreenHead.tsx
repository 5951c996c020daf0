import type { ReactNode } from 'react';
import { Icon } from './Icon';

interface ScreenHeadProps {
  title: ReactNode;
  sub: ReactNode;
  // The primary button at the right, with the plus icon; already translated.
  addLabel: string;
  onAdd: () => void;
}

// The head of a record screen: its title, a line under it and the button that adds a record.
export function ScreenHead({ title, sub, addLabel, onAdd }: ScreenHeadProps) {
  return (
    <div className="sec-head">
      <div>
        <div className="h">{title}</div>
        <div className="sub">{sub}</div>
      </div>
      <div className="spacer" />
      <button type="button" className="pill-btn primary" onClick={onAdd}>
        <Icon name="plus" size={14} /> {addLabel}
      </button>
    </div>
  );
}
