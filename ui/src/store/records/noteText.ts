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
  // The titles it links to, in order, repeats kept: a link lies inside one run of text (text under one set of marks,
  // between inline nodes), as in the editor. Left empty when the body cannot hold a link.
  links: string[];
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

// A body that opens with one of these tags parses alike under a template and under a body: the template's own rules
// differ only for a table's parts and for end tags met before the first start tag. A <noscript> reads another way
// in a document that runs no script, so a body holding one is parsed as a template's innerHTML.
const opensAsBody = /^<(?:p|h[1-6]|ul|ol|blockquote|div|pre|table|hr)[\s/>]/;
const noscript = /<noscript/i;

let range: Range | null = null;

// The nodes of the body, in a template's content, which is inert: no script runs and no image is fetched while it is
// parsed. A body that opens as the editor writes it is parsed as a fragment of that content's document, under a
// body: the engine's quick parser takes that and not a template's innerHTML, at about a third of the cost.
function parsed(html: string): DocumentFragment {
  const template = document.createElement('template');
  if (!opensAsBody.test(html) || noscript.test(html)) {
    template.innerHTML = html;
    return template.content;
  }
  range ??= document.createRange();
  range.selectNodeContents(template.content);
  return range.createContextualFragment(html);
}

// Any element among these inside a block makes lines of its own.
const blockSelector = [...blockTags].join(',');

// The links are only looked for when `withLinks`: a body without a "[" has none.
function bodyTexts(html: string, withLinks: boolean): BodyTexts {
  const blocks: string[] = [];
  const links: string[] = [];
  if (!html) return { blocks, links };
  const content = parsed(html);
  let line = '';
  // The run being read is the end of the line from here.
  let runStart = 0;
  // The marks of that run, compared by identity first: an element without a mark of its own passes its parent's
  // array on, and one that adds a mark already held passes it on too.
  let runMarks: readonly string[] | null = null;
  let runKey = '';
  const endRun = () => {
    if (line.length > runStart) {
      const run = line.slice(runStart);
      if (run.includes('[[')) links.push(...extractLinks(run));
    }
    runStart = line.length;
  };
  const cut = () => {
    if (withLinks) endRun();
    if (line !== '') blocks.push(line);
    line = '';
    runStart = 0;
  };
  const walk = (parent: Node, marks: readonly string[]) => {
    for (let node = parent.firstChild; node; node = node.nextSibling) {
      const type = node.nodeType;
      if (type === Node.TEXT_NODE || type === Node.CDATA_SECTION_NODE) {
        const data = (node as CharacterData).data;
        if (data === '') continue;
        if (withLinks && marks !== runMarks) {
          const key = marks.join('\n');
          if (key !== runKey) endRun();
          runMarks = marks;
          runKey = key;
        }
        line += data;
      } else if (type === Node.ELEMENT_NODE) {
        const element = node as Element;
        if (blockTags.has(element.localName)) {
          cut();
          // Without links to look for, a block holding no other block is one line: the engine joins its texts.
          if (!withLinks && element.querySelector(blockSelector) === null) line = element.textContent ?? '';
          else walk(element, noMarks);
          cut();
        } else if (!withLinks) {
          walk(element, marks);
        } else {
          const ends = endsRun(element);
          const mark = markKey(element);
          if (ends) endRun();
          walk(element, mark ? withMark(marks, mark) : marks);
          if (ends) endRun();
        }
      }
    }
  };
  walk(content, noMarks);
  cut();
  return { blocks, links };
}

// The titles an HTML body links to, in order, repeats kept.
export function bodyLinks(html: string): string[] {
  return mayHoldLink(html) ? bodyTexts(html, true).links : [];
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
  const withLinks = entry.lowerLinks === null;
  const { blocks, links } = bodyTexts(entry.body, withLinks);
  entry.text = blocks.join('\n');
  if (withLinks) entry.lowerLinks = links.map((title) => title.toLowerCase());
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
