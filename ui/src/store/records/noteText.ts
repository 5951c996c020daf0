// The plain text of each note's body, made once per version of the note. The global search, the note list's search
// and the backlinks all read every note's text on every key press; turning 5,000 bodies of HTML into text each time
// costs far more than a frame, so the text is kept here by note id and `updated` (and the body itself, since a
// restored file may bring another body under the same stamp).
import { extractLinks } from './model';
import type { Note } from '../types';

// Elements whose edges end a line of text: without a break "<p>Foo</p><p>Bar</p>" would read as "FooBar", be found
// by a search for "foobar" and link to a note of that title, although the reader sees two lines.
const blockTags = new Set([
  'address', 'article', 'aside', 'blockquote', 'br', 'caption', 'dd', 'details', 'div', 'dl', 'dt', 'fieldset',
  'figcaption', 'figure', 'footer', 'form', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'header', 'hr', 'li', 'main', 'nav',
  'ol', 'p', 'pre', 'section', 'summary', 'table', 'tbody', 'td', 'tfoot', 'th', 'thead', 'tr', 'ul',
]);

// Inline elements that the editor keeps as marks: a text whose marks change is two runs there, and a link lies inside
// one run. The key tells marks apart as the editor does (a link by its address, a text style by its style).
function markKey(element: Element): string | null {
  switch (element.localName) {
    case 'strong':
    case 'b':
      return 'bold';
    case 'em':
    case 'i':
      return 'italic';
    case 'u':
      return 'underline';
    case 's':
    case 'strike':
    case 'del':
      return 'strike';
    case 'code':
      return 'code';
    case 'a':
      return element.hasAttribute('href') ? `link ${element.getAttribute('href')}` : null;
    case 'span':
      return element.hasAttribute('style') ? `style ${element.getAttribute('style')}` : null;
    default:
      return null;
  }
}

// Inline pieces that are nodes of their own in the editor (a line break, inline math, an image): they end a run.
function endsRun(element: Element): boolean {
  return element.localName === 'br' || element.localName === 'img' || element.hasAttribute('data-latex');
}

interface BodyTexts {
  // The texts of the body's blocks in document order, entities decoded, empty blocks left out.
  blocks: string[];
  // The texts of its runs (text under one set of marks, between inline nodes), where links lie; left empty when the
  // body cannot hold a link.
  runs: string[];
}

// Whether the body's text might hold "[[": a "[" written as itself or as a character reference (&#91;, &#x5b;,
// &lbrack;, &lsqb;). Most bodies hold none, and their links are known without parsing them.
export function mayHoldLink(html: string): boolean {
  return html.includes('[') || html.includes('&#') || html.includes('&lbrack') || html.includes('&lsqb');
}

// A run's key: its marks, each once, in a fixed order, so the same marks nested in another order make one run.
function withMark(marks: readonly string[], mark: string): readonly string[] {
  return marks.includes(mark) ? marks : [...marks, mark].sort();
}

const noMarks: readonly string[] = [];

// A template's content is inert: no script runs and no image is fetched while it is parsed. The runs are only kept
// when `withRuns`, since a body without a "[" has no link in any of them.
function bodyTexts(html: string, withRuns: boolean): BodyTexts {
  const blocks: string[] = [];
  const runs: string[] = [];
  if (!html) return { blocks, runs };
  const template = document.createElement('template');
  template.innerHTML = html;
  let line = '';
  let run = '';
  // The marks of the run being read, compared by identity: an element without a mark of its own passes its
  // parent's array on, and one that adds a mark already held passes it on too.
  let runMarks: readonly string[] | null = null;
  let runKey = '';
  const endRun = () => {
    if (run !== '') runs.push(run);
    run = '';
  };
  const cut = () => {
    endRun();
    if (line !== '') blocks.push(line);
    line = '';
  };
  const walk = (parent: Node, marks: readonly string[]) => {
    for (let node = parent.firstChild; node; node = node.nextSibling) {
      const type = node.nodeType;
      if (type === Node.TEXT_NODE || type === Node.CDATA_SECTION_NODE) {
        const data = (node as CharacterData).data;
        if (data === '') continue;
        line += data;
        if (!withRuns) continue;
        if (marks !== runMarks) {
          const key = marks.join('\n');
          if (key !== runKey) endRun();
          runMarks = marks;
          runKey = key;
        }
        run += data;
      } else if (type === Node.ELEMENT_NODE) {
        const element = node as Element;
        if (blockTags.has(element.localName)) {
          cut();
          walk(element, noMarks);
          cut();
        } else if (endsRun(element)) {
          endRun();
          const mark = markKey(element);
          walk(element, mark ? withMark(marks, mark) : marks);
          endRun();
        } else {
          const mark = markKey(element);
          walk(element, mark ? withMark(marks, mark) : marks);
        }
      }
    }
  };
  walk(template.content, noMarks);
  cut();
  return { blocks, runs };
}

// A link lies inside one run of text, as in the editor.
function linksOfRuns(runs: readonly string[]): string[] {
  return runs.flatMap(extractLinks);
}

// The titles an HTML body links to, in order, repeats kept.
export function bodyLinks(html: string): string[] {
  return mayHoldLink(html) ? linksOfRuns(bodyTexts(html, true).runs) : [];
}

// The body as the reader sees it, one block a line.
export function bodyText(html: string): string {
  return bodyTexts(html, false).blocks.join('\n');
}

// The links are known before the text for a body that cannot hold one (the backlinks read every note's links as
// an editor opens; the text waits for a search). A body that might hold one is read once for both.
interface Entry {
  updated: number;
  body: string;
  text: string | null;
  lower: string | null;
  lowerLinks: readonly string[] | null;
}

const cache = new Map<string, Entry>();
const noLinks: readonly string[] = [];

function entryOf(note: Note): Entry {
  const body = typeof note.body === 'string' ? note.body : '';
  const found = cache.get(note.id);
  if (found && found.updated === note.updated && found.body === body) return found;
  const entry: Entry = { updated: note.updated, body, text: null, lower: null, lowerLinks: null };
  if (!mayHoldLink(body)) entry.lowerLinks = noLinks;
  cache.set(note.id, entry);
  return entry;
}

function read(entry: Entry): void {
  const withRuns = entry.lowerLinks === null;
  const { blocks, runs } = bodyTexts(entry.body, withRuns);
  entry.text = blocks.join('\n');
  if (withRuns) entry.lowerLinks = linksOfRuns(runs).map((title) => title.toLowerCase());
}

function textOf(entry: Entry): string {
  if (entry.text === null) read(entry);
  return entry.text as string;
}

// The body's text as the reader sees it (tags dropped, entities decoded, one block a line); "" for a locked note's
// empty body.
export function notePlainText(note: Note): string {
  return textOf(entryOf(note));
}

// The same text lower-cased, for matching a lower-cased query without lower-casing every body on every key press.
export function noteLowerText(note: Note): string {
  const entry = entryOf(note);
  entry.lower ??= textOf(entry).toLowerCase();
  return entry.lower;
}

// The titles the stored body links to, lower-cased.
export function noteLowerLinks(note: Note): readonly string[] {
  const entry = entryOf(note);
  if (entry.lowerLinks === null) read(entry);
  return entry.lowerLinks as readonly string[];
}
