// The document state of the theme layer: light/dark under velora:theme and the dark palette under velora:bg.
// Storage failures leave the visible state changed and the stored value as it was.
import { readLocal, writeLocal } from '../../desktop/localStore';
import { defaultBackground } from './backgroundThemes';

export type Theme = 'dark' | 'light';

const themeKey = 'velora:theme';
const backgroundKey = 'velora:bg';

export function storedTheme(): Theme {
  return readLocal(themeKey) === 'light' ? 'light' : 'dark';
}

export function applyTheme(theme: Theme): void {
  document.documentElement.setAttribute('data-theme', theme);
  writeLocal(themeKey, theme);
}

export function toggledTheme(theme: Theme): Theme {
  return theme === 'dark' ? 'light' : 'dark';
}

// The stored palette id, or komur when none is stored.
export function storedBackground(): string {
  return readLocal(backgroundKey) || defaultBackground;
}

// Sets the attribute from storage once at start; an unknown id is set too, and simply matches no palette rule.
export function restoreBackground(): void {
  const id = readLocal(backgroundKey);
  if (id && id !== defaultBackground) document.documentElement.setAttribute('data-bg', id);
}

export function chooseBackground(id: string): void {
  if (id === defaultBackground) document.documentElement.removeAttribute('data-bg');
  else document.documentElement.setAttribute('data-bg', id);
  writeLocal(backgroundKey, id);
}
