import { useEffect, useRef, useState, type ReactNode } from 'react';
import { Icon } from './Icon';

// The chosen option's mark: a bare tick, unlike the circled `check` icon.
function Tick() {
  return (
    <svg width={14} height={14} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth={2}
      strokeLinecap="round" strokeLinejoin="round" aria-hidden="true">
      <path d="M5 12.5l4.5 4.5L19 7.5" />
    </svg>
  );
}

export interface DropdownOption<T> {
  value: T;
  label: ReactNode;
}

interface DropdownSelectProps<T> {
  value: T;
  options: readonly DropdownOption<T>[];
  onChange: (value: T) => void;
  className?: string;
}

// Shows what `value` says (the first option when none matches) and holds only whether its list is open.
export function DropdownSelect<T>({ value, options, onChange, className }: DropdownSelectProps<T>) {
  const [open, setOpen] = useState(false);
  const rootRef = useRef<HTMLDivElement>(null);
  const current = options.find((option) => option.value === value);
  const shown = current ?? options[0];

  useEffect(() => {
    if (!open) return;
    const pressed = (event: MouseEvent) => {
      if (!(event.target instanceof Node) || !rootRef.current?.contains(event.target)) setOpen(false);
    };
    const key = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setOpen(false);
    };
    document.addEventListener('mousedown', pressed);
    document.addEventListener('keydown', key);
    return () => {
      document.removeEventListener('mousedown', pressed);
      document.removeEventListener('keydown', key);
    };
  }, [open]);

  return (
    <div ref={rootRef} className={className ? `nselect ${className}` : 'nselect'}>
      <button type="button" className={open ? 'nselect-trigger open' : 'nselect-trigger'} onClick={() => setOpen(!open)}>
        <span>{shown?.label}</span>
        <Icon name="chevron-down" size={13} strokeWidth={1.8} />
      </button>
      {open && (
        <div role="listbox" className="nselect-menu">
          {options.map((option, index) => {
            const active = option === current;
            return (
              <button
                key={index}
                type="button"
                role="option"
                aria-selected={active}
                className={active ? 'nselect-item active' : 'nselect-item'}
                onClick={() => {
                  onChange(option.value);
                  setOpen(false);
                }}
              >
                <span>{option.label}</span>
                {active && <Tick />}
              </button>
            );
          })}
        </div>
      )}
    </div>
  );
}
