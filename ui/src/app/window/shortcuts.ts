// The window's keyboard shortcuts. Command and Control both count; letters are compared lower-cased so Shift
// does not matter. Anything else passes through untouched.
export type WindowShortcut = 'exit-focus' | 'new-note' | 'toggle-timer' | 'search' | 'toggle-focus';

interface KeyPress {
  key: string;
  metaKey: boolean;
  ctrlKey: boolean;
}

const withModifier: Readonly<Record<string, WindowShortcut>> = {
  n: 'new-note',
  t: 'toggle-timer',
  k: 'search',
  '.': 'toggle-focus',
};

export function windowShortcut(press: KeyPress): WindowShortcut | null {
  if (press.key === 'Escape') return 'exit-focus';
  if (!press.metaKey && !press.ctrlKey) return null;
  return withModifier[press.key.toLowerCase()] ?? null;
}
