// Keys typed after a Ctrl+N made while the records open. The new note has no field yet (the screen says the records
// are opening), so what is typed is held here, a part per Ctrl+N, and handed to the new notes once they are there.
// The title takes what comes before the first Enter, the body the rest, a paragraph per Enter.
import { escapeHtml } from '../../markdown/escapeHtml';

interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  isComposing?: boolean;
}

export interface HeldText {
  title: string;
  // The body's paragraphs; empty while no Enter was typed.
  paragraphs: string[];
}

export class HeldKeys {
  private parts: HeldText[] = [];

  get holding(): boolean {
    return this.parts.length > 0;
  }

  // A Ctrl+N while the records open: what is typed from now on belongs to the note it made.
  newNote(): void {
    this.parts.push({ title: '', paragraphs: [] });
  }

  // Whether the key was taken: a character, Enter and Backspace are; a shortcut or a key that moves nothing is not.
  take(press: KeyPress): boolean {
    const part = this.parts.at(-1);
    if (!part || press.ctrlKey || press.metaKey || press.isComposing) return false;
    if (press.key === 'Enter') {
      part.paragraphs.push('');
      return true;
    }
    if (press.key === 'Backspace') {
      if (part.paragraphs.length === 0) part.title = [...part.title].slice(0, -1).join('');
      else {
        const last = part.paragraphs.length - 1;
        if (part.paragraphs[last] === '') part.paragraphs.pop();
        else part.paragraphs[last] = [...part.paragraphs[last]].slice(0, -1).join('');
      }
      return true;
    }
    // AltGr gives characters (@, {) with Alt held; a named key (Tab, an arrow) is longer than one character.
    if ([...press.key].length !== 1) return false;
    if (part.paragraphs.length === 0) part.title += press.key;
    else part.paragraphs[part.paragraphs.length - 1] += press.key;
    return true;
  }

  // The parts typed, in the order of their Ctrl+N, and an empty hold again.
  takeAll(): HeldText[] {
    const parts = this.parts;
    this.parts = [];
    return parts;
  }
}

// The body of a new note that holds the paragraphs as typed; "" for none.
export function heldBody(paragraphs: readonly string[]): string {
  if (paragraphs.every((p) => p === '')) return '';
  return paragraphs.map((p) => (p === '' ? '<p></p>' : `<p>${escapeHtml(p)}</p>`)).join('');
}
