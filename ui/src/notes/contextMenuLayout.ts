// Where the note menu opens, and the colours a note can take.

export const noteColors = ['#ef5f52', '#f0a92c', '#f5d445', '#0f9d63', '#5a9bf0', '#b184e0'] as const;

const menuWidth = 210;
const menuHeight = 260;

// At the pointer, pulled back so the menu stays inside the window.
export function menuPosition(x: number, y: number, width: number, height: number): { left: number; top: number } {
  return { left: Math.min(x, width - menuWidth), top: Math.min(y, height - menuHeight) };
}
