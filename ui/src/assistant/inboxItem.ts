// Reads one inbox file: a header block of "key: value" lines, an optional "# Title" line, then a Markdown body.
import { normalizeTitle } from './titleKey';

export interface InboxItem {
  file: string;
  title: string;
  // Note HTML; empty for a tick item.
  body: string;
  folder: string | null;
  createFolder: boolean;
  append: string | null;
  mark: string | null;
  markItems: string[];
}

// The item before its body becomes HTML.
export interface InboxParts extends Omit<InboxItem, 'body'> {
  markdown: string;
}

export const untitled = 'Başlıksız';
const maxTitleLength = 200;

const headerForms = new Set([
  'klasor',
  'klasör',
  'ekle',
  'isaretle',
  'işaretle',
  ...['yeni-', 'yeni_', 'yeni ', 'yeni'].flatMap((p) => [`${p}klasor`, `${p}klasör`]),
]);

const yes = new Set(['evet', 'e', 'yes', 'y', 'true', '1']);

// Letter case counts only for a–z, ö and ş: a capital dotted İ or a dotless ı is no i here.
function foldKey(key: string): string {
  return key.replace(/[A-ZÖŞ]/g, (c) => c.toLowerCase());
}

type HeaderKind = 'folder' | 'createFolder' | 'append' | 'mark';

function kindOf(key: string): HeaderKind {
  const k = normalizeTitle(key);
  if (k === 'ekle') return 'append';
  if (k.endsWith('aretle')) return 'mark';
  if (k.startsWith('yeni')) return 'createFolder';
  return 'folder';
}

// A header line: white space, a key, white space, ":", white space, a value of at least one character.
function headerOf(line: string): { kind: HeaderKind; value: string } | null {
  const colon = line.indexOf(':');
  if (colon < 0) return null;
  const key = foldKey(line.slice(0, colon).trim());
  const value = line.slice(colon + 1).trim();
  if (value === '' || !headerForms.has(key)) return null;
  return { kind: kindOf(key), value };
}

const listItem = /^\s*[-*+]\s+(?:\[[ xX]\]\s+)?(.*)$/;
const titleLine = /^#(\s+.*)$/;

function titleFromLine(line: string): string | null {
  if (line.startsWith('##')) return null;
  const m = titleLine.exec(line);
  if (!m) return null;
  // A closing run of "#" goes only when white space precedes it, so "# C#" keeps its title.
  return m[1].replace(/\s+#+\s*$/, '').trim();
}

// Never between the two halves of a surrogate pair: the stored and shared title would end in half an emoji.
function cutTitle(title: string): string {
  if (title.length <= maxTitleLength) return title;
  const last = title.charCodeAt(maxTitleLength - 1);
  return title.slice(0, last >= 0xd800 && last <= 0xdbff ? maxTitleLength - 1 : maxTitleLength);
}

function titleFromFileName(file: string): string {
  const stem = file.replace(/\.md$/i, '').replace(/[-_]+/g, ' ').trim();
  return stem === '' ? untitled : stem;
}

export function parseInboxParts(file: string, text: string): InboxParts {
  const lines = text.replace(/^\uFEFF/, '').split(/\r\n|\r|\n/);
  const headers: Partial<Record<HeaderKind, string>> = {};
  let i = 0;
  for (; i < lines.length; i++) {
    const line = lines[i];
    if (line.trim() === '') continue;
    const header = headerOf(line);
    if (!header) break;
    headers[header.kind] = header.value;
  }
  const rest = lines.slice(i);

  if (headers.mark !== undefined) {
    const markItems: string[] = [];
    for (const line of rest) {
      const m = listItem.exec(line);
      const name = m ? m[1].trim() : '';
      if (name !== '') markItems.push(name);
    }
    return { file, title: headers.mark, markdown: '', folder: null, createFolder: false, append: null, mark: headers.mark, markItems };
  }

  const append = headers.append ?? null;
  let lineTitle = '';
  let bodyLines = rest;
  if (append === null && rest.length > 0) {
    const t = titleFromLine(rest[0]);
    if (t !== null) {
      lineTitle = t;
      bodyLines = rest.slice(1);
    }
  }
  const title = cutTitle(lineTitle || append || titleFromFileName(file));
  return {
    file,
    title,
    markdown: bodyLines.join('\n').trim(),
    folder: headers.folder ?? null,
    createFolder: headers.createFolder !== undefined && yes.has(headers.createFolder.toLowerCase()),
    append,
    mark: null,
    markItems: [],
  };
}

export function parseInboxItem(file: string, text: string, toHtml: (markdown: string) => string): InboxItem {
  const { markdown, ...parts } = parseInboxParts(file, text);
  return { ...parts, body: markdown === '' ? '' : toHtml(markdown) };
}
