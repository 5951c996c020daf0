// The plain text of each note's body, made once per version of the note. The global search, the note list's search
// and the backlinks all read every note's text on every key press; turning 5,000 bodies of HTML into text each time
// costs far more than a frame, so the text is kept here by note id and `updated` (and the body itself, since a
// restored file may bring another body under the same stamp).
import { extractLinks } from './model';
import type { Note } from './types';

// Elements whose edges end a line of text: without a break "<p>Foo</p><p>Bar</p>" would read as "FooBar", be found
// by a search for "foobar" and link to a note of that title, although the reader sees two lines.
const blockTags = new Set([
  'address', 'article', 'aside', 'blockquote', 'br', 'caption', 'dd', 'details', 'div', 'dl', 'dt', 'fieldset',
  'figcaption', 'figure', 'footer', 'form', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'header', 'hr', 'li', 'main', 'nav',
  'ol', 'p', 'pre', 'section', 'summary', 'table', 'tbody', 'td', 'tfoot', 'th', 'thead', 'tr', 'ul',
]);

// The texts of the body's blocks in document order, entities decoded, empty blocks left out. A template's content
// is inert: no script runs and no image is fetched while it is parsed.
function blockTexts(html: string): string[] {
  if (!html) return [];
  const template = document.createElement('template');
  template.innerHTML = html;
  const blocks: string[] = [];
  let line = '';
  const cut = () => {
    if (line !== '') blocks.push(line);
    line = '';
  };
  const walk = (parent: Node) => {
    for (let node = parent.firstChild; node; node = node.nextSibling) {
      if (node.nodeType === Node.TEXT_NODE || node.nodeType === Node.CDATA_SECTION_NODE) {
        line += (node as CharacterData).data;
      } else if (node.nodeType === Node.ELEMENT_NODE) {
        const block = blockTags.has((node as Element).localName);
        if (block) cut();
        walk(node);
        if (block) cut();
      }
    }
  };
  walk(template.content);
  cut();
  return blocks;
}

// A link lies inside one block, as in the editor, where it lies inside one run of text.
function linksOfBlocks(blocks: readonly string[]): string[] {
  return blocks.flatMap(extractLinks);
}

// The titles an HTML body links to, in order, repeats kept.
export function bodyLinks(html: string): string[] {
  return linksOfBlocks(blockTexts(html));
}

// The body as the reader sees it, one block a line.
export function bodyText(html: string): string {
  return blockTexts(html).join('\n');
}

interface Entry {
  updated: number;
  body: string;
  text: string;
  lower: string | null;
  lowerLinks: readonly string[];
}

const cache = new Map<string, Entry>();

function entryOf(note: Note): Entry {
  const body = typeof note.body === 'string' ? note.body : '';
  const found = cache.get(note.id);
  if (found && found.updated === note.updated && found.body === body) return found;
  const blocks = blockTexts(body);
  const lowerLinks = linksOfBlocks(blocks).map((title) => title.toLowerCase());
  const entry: Entry = { updated: note.updated, body, text: blocks.join('\n'), lower: null, lowerLinks };
  cache.set(note.id, entry);
  return entry;
}

// The body's text as the reader sees it (tags dropped, entities decoded, one block a line); "" for a locked note's
// empty body.
export function notePlainText(note: Note): string {
  return entryOf(note).text;
}

// The same text lower-cased, for matching a lower-cased query without lower-casing every body on every key press.
export function noteLowerText(note: Note): string {
  const entry = entryOf(note);
  entry.lower ??= entry.text.toLowerCase();
  return entry.lower;
}

// The titles the stored body links to, lower-cased.
export function noteLowerLinks(note: Note): readonly string[] {
  return entryOf(note).lowerLinks;
}
