// Links between notes, read from the text of each body: the HTML is parsed inertly, so entities are decoded and
// attributes never count ("R&D" is stored as "R&amp;D" and still links both ways). A link never spans two blocks.
import { bodyLinks, noteLowerLinks } from '../../store/records/noteText';
import type { Domain, Note } from '../../store/types';
import { textOf } from './noteFields';
import { changedPlaces } from '../noteChanges';

// Notes that link to the open one, in store order. A locked note's stored body is empty, so it never links. Each
// note's links come from the shared text cache, so a keystroke parses only the note that changed.
export function backlinksOf(notes: readonly Note[], open: Note): Note[] {
  const target = textOf(open.title).toLowerCase();
  if (target === '') return [];
  return notes.filter((note) => linksTo(note, open.id, target));
}

function linksTo(note: Note, openId: string, target: string): boolean {
  return note.id !== openId && !note.deleted && noteLowerLinks(note).includes(target);
}

// The backlinks of the open note as its editor shows them: while only the open note changes (its body typed into)
// or other notes change without linking to it before or after, the last list stands, whatever the store's size.
export class Backlinks {
  private last: { notes: readonly Note[]; openId: string; target: string; found: Note[] } | null = null;

  of(notes: readonly Note[], open: Note): Note[] {
    const target = textOf(open.title).toLowerCase();
    const last = this.last;
    if (last && last.openId === open.id && last.target === target) {
      if (last.notes === notes) return last.found;
      const places = changedPlaces(last.notes, notes);
      const stands = places?.every((i) => !linksTo(last.notes[i], open.id, target) && !linksTo(notes[i], open.id, target));
      if (stands) {
        this.last = { ...last, notes };
        return last.found;
      }
    }
    const found = backlinksOf(notes, open);
    this.last = { notes, openId: open.id, target, found };
    return found;
  }
}

// Titles the body links to, each exact text once, in order of first appearance.
export function outLinksOf(bodyHtml: string): string[] {
  return [...new Set(bodyLinks(bodyHtml))];
}

export const maxNoteHits = 6;
export const maxDomainHits = 5;

export interface LinkHits {
  notes: Note[];
  domains: Domain[];
}

export function linkPickerHits(notes: readonly Note[], domains: readonly Domain[], openId: string, query: string): LinkHits {
  const q = query.trim().toLowerCase();
  const noteHits: Note[] = [];
  for (const note of notes) {
    if (noteHits.length === maxNoteHits) break;
    const title = textOf(note.title);
    if (note.id === openId || note.deleted || title.trim() === '') continue;
    if (q === '' || title.toLowerCase().includes(q)) noteHits.push(note);
  }
  const domainHits: Domain[] = [];
  for (const domain of domains) {
    if (domainHits.length === maxDomainHits) break;
    if (textOf(domain.name).toLowerCase().includes(q)) domainHits.push(domain);
  }
  return { notes: noteHits, domains: domainHits };
}

// What Enter in the picker's field picks: the first note hit's title, else the first domain hit's name.
export function firstPick(hits: LinkHits): string | null {
  if (hits.notes.length > 0) return textOf(hits.notes[0].title);
  if (hits.domains.length > 0) return textOf(hits.domains[0].name);
  return null;
}

// The text the picker inserts after `before`, the character in front of the cursor ('' at the start of a block):
// a blank first unless that character is white space, so the link never sticks to the word before it.
export function pickedLinkText(before: string, title: string): string {
  return before === '' || /\s/.test(before) ? `[[${title}]]` : ` [[${title}]]`;
}
