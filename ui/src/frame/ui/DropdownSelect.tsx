import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { dropdownPlace } from './dropdownPlacement';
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

// Measured at its own width, unseen, until it is placed.
const unplaced: CSSProperties = { position: 'fixed', top: 0, left: 0, visibility: 'hidden' };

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
  const menuRef = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<CSSProperties | undefined>(undefined);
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

  // The list is placed against the window, so a scrolling dialog body never clips it; it follows its trigger
  // while the page scrolls or the window changes size.
  useLayoutEffect(() => {
    if (!open) return;
    const placeList = () => {
      const trigger = rootRef.current?.querySelector('.nselect-trigger')?.getBoundingClientRect();
      const list = menuRef.current;
      if (!trigger || !list) return;
      const spot = dropdownPlace(
        trigger,
        { width: list.offsetWidth, height: list.scrollHeight },
        { width: window.innerWidth, height: window.innerHeight },
      );
      setPlace({
        position: 'fixed',
        top: spot.top,
        left: spot.left,
        ...(spot.maxHeight === undefined ? {} : { maxHeight: spot.maxHeight, overflowY: 'auto' }),
      });
    };
    placeList();
    window.addEventListener('resize', placeList);
    document.addEventListener('scroll', placeList, true);
    return () => {
      window.removeEventListener('resize', placeList);
      document.removeEventListener('scroll', placeList, true);
      setPlace(undefined);
    };
  }, [open]);

  return (
    <div ref={rootRef} className={className ? `nselect ${className}` : 'nselect'}>
      <button type="button" className={open ? 'nselect-trigger open' : 'nselect-trigger'} onClick={() => setOpen(!open)}>
        <span>{shown?.label}</span>
        <Icon name="chevron-down" size={13} strokeWidth={1.8} />
      </button>
      {open && (
        <div ref={menuRef} role="listbox" className="nselect-menu" style={place ?? unplaced}>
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
