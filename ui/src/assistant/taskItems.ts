// Ticks the task items of a note body whose text matches the given names. The items are found with a real,
// inert HTML parse; the change itself is made in the start tags of the markup so nothing else of the body moves.
// When the parse and the markup disagree on how many task items there are, nothing is changed.
import { titleKey } from './titleKey';

export interface MarkResult {
  html: string;
  missing: string[];
}

function ownText(node: Node): string {
  let text = '';
  for (const child of Array.from(node.childNodes)) {
    if (child.nodeType === Node.TEXT_NODE) text += child.nodeValue ?? '';
    else if (child.nodeType === Node.ELEMENT_NODE) {
      const tag = (child as Element).localName;
      if (tag !== 'ul' && tag !== 'ol') text += ownText(child);
    }
  }
  return text;
}

// The texts of every task item in document order, nested ones included, without the text of lists inside them.
function taskTexts(html: string): string[] {
  // A template's content is inert: no script runs and nothing is fetched.
  const template = document.createElement('template');
  template.innerHTML = html;
  return Array.from(template.content.querySelectorAll('li[data-type="taskItem"]'), (li) => titleKey(ownText(li)));
}

interface Attribute {
  name: string;
  value: string | null;
  // Where the attribute's text (name through value) starts and ends in the markup.
  start: number;
  end: number;
}

interface StartTag {
  // Position just after the tag name.
  nameEnd: number;
  attributes: Attribute[];
}

const entity = /&(?:quot|amp|lt|gt|apos|#\d+|#x[0-9a-f]+);/gi;
const named: Record<string, string> = { quot: '"', amp: '&', lt: '<', gt: '>', apos: "'" };

function decode(value: string): string {
  return value.replace(entity, (e) => {
    const body = e.slice(1, -1).toLowerCase();
    if (body in named) return named[body];
    const code = body.startsWith('#x') ? parseInt(body.slice(2), 16) : parseInt(body.slice(1), 10);
    return code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : e;
  });
}

// Every <li> start tag of the markup, skipping comments, end tags and quoted attribute values.
function listItemTags(html: string): StartTag[] {
  const tags: StartTag[] = [];
  let i = 0;
  const n = html.length;
  const space = (c: string) => c === ' ' || c === '\t' || c === '\n' || c === '\r' || c === '\f';
  while (i < n) {
    const lt = html.indexOf('<', i);
    if (lt < 0) break;
    if (html.startsWith('<!--', lt)) {
      const close = html.indexOf('-->', lt + 4);
      i = close < 0 ? n : close + 3;
      continue;
    }
    if (!/[A-Za-z]/.test(html[lt + 1] ?? '')) {
      // An end tag, a declaration or a lone "<": skip to its ">".
      const gt = html.indexOf('>', lt + 1);
      i = gt < 0 ? n : gt + 1;
      continue;
    }
    let j = lt + 1;
    while (j < n && !space(html[j]) && html[j] !== '>' && html[j] !== '/') j++;
    const name = html.slice(lt + 1, j).toLowerCase();
    const nameEnd = j;
    const attributes: Attribute[] = [];
    while (j < n && html[j] !== '>') {
      if (space(html[j]) || html[j] === '/') {
        j++;
        continue;
      }
      const start = j;
      while (j < n && !space(html[j]) && html[j] !== '>' && html[j] !== '/' && html[j] !== '=') j++;
      const attrName = html.slice(start, j).toLowerCase();
      let k = j;
      while (k < n && space(html[k])) k++;
      let value: string | null = null;
      if (html[k] === '=') {
        k++;
        while (k < n && space(html[k])) k++;
        const quote = html[k];
        if (quote === '"' || quote === "'") {
          const close = html.indexOf(quote, k + 1);
          const stop = close < 0 ? n : close;
          value = html.slice(k + 1, stop);
          j = close < 0 ? n : close + 1;
        } else {
          const from = k;
          while (k < n && !space(html[k]) && html[k] !== '>') k++;
          value = html.slice(from, k);
          j = k;
        }
      }
      attributes.push({ name: attrName, value: value === null ? null : decode(value), start, end: j });
    }
    if (name === 'li') tags.push({ nameEnd, attributes });
    i = j + 1;
  }
  return tags;
}

// The first spelling of an attribute counts, as in the parser.
function attribute(tag: StartTag, name: string): Attribute | undefined {
  return tag.attributes.find((a) => a.name === name);
}

export function markTaskItems(html: string, names: readonly string[]): MarkResult {
  if (names.length === 0) return { html, missing: [''] };
  const texts = taskTexts(html);
  const marked = new Set<number>();
  const missing: string[] = [];
  for (const name of names) {
    const key = titleKey(name);
    let found = false;
    texts.forEach((text, index) => {
      if (text === key) {
        marked.add(index);
        found = true;
      }
    });
    if (!found) missing.push(name);
  }
  if (missing.length > 0) return { html, missing };

  const tasks = listItemTags(html).filter((t) => attribute(t, 'data-type')?.value === 'taskItem');
  if (tasks.length !== texts.length) return { html, missing: [...names] };

  // Edits from the end backwards, so earlier positions stay valid.
  let out = html;
  for (let index = tasks.length - 1; index >= 0; index--) {
    if (!marked.has(index)) continue;
    const checked = attribute(tasks[index], 'data-checked');
    if (!checked) {
      const at = tasks[index].nameEnd;
      out = `${out.slice(0, at)} data-checked="true"${out.slice(at)}`;
    } else if (checked.value !== 'true') {
      out = `${out.slice(0, checked.start)}data-checked="true"${out.slice(checked.end)}`;
    }
  }
  return { html: out, missing: [] };
}
