// The note export lands with its own work; until then the menu's export items do nothing.
import type { Note } from '../store/types';

export function exportNote(_note: Note, _format: 'md' | 'html'): void {}
