// One note written out as a Markdown file or a stand-alone HTML page, saved through the desktop's save dialog (a
// download outside the shell). Only the title and the body are read: a locked note's stored body is empty, which is
// why the menu offers no export for it. Both read the body through the sanitiser: a page opened in a browser runs
// what it holds, and a body restored from elsewhere may hold more than the editor ever writes.
import { saveTextFile } from '../../desktop';
import { sanitizeNoteHtml } from '../../desktop/noteHtmlSanitizer';
import { bodyToMarkdown, collapseBlankLines, escapeHtml } from '../../markdown';
import type { Note } from '../../store/types';
import { textOf } from '../editor/noteFields';

// A stored note may lack its title or body (absent or null): they read as the empty text.
type ExportedNote = Pick<Note, 'title' | 'body'>;

export function noteToMarkdownFile(note: ExportedNote): string {
  const heading = note.title ? `# ${note.title}\n\n` : '';
  return collapseBlankLines(heading + bodyToMarkdown(sanitizeNoteHtml(textOf(note.body)))).trim() + '\n';
}

// The fallback titles are the same Turkish words in both languages: the page is the user's file, not the UI.
export function noteToHtmlPage(note: ExportedNote): string {
  return [
    `<!doctype html><meta charset="utf-8"><title>${escapeHtml(note.title || 'Not')}</title>`,
    '<body style="font-family:-apple-system,sans-serif;max-width:720px;margin:40px auto;line-height:1.6;color:#1a1b1e">',
    `<h1>${escapeHtml(note.title || 'Başlıksız')}</h1>`,
    sanitizeNoteHtml(textOf(note.body)),
    '</body>',
  ].join('\n');
}

// Keeps ASCII letters and digits, "_", the Turkish letters, blanks and "-": a name every file system takes.
export function exportFileName(title: string): string {
  const name = (title || 'not').replace(/[^A-Za-z0-9_ğüşıöçĞÜŞİÖÇ -]/g, '').trim();
  return name || 'not';
}

export type ExportKind = 'md' | 'html';

// Not awaited: the save service writes nothing for a cancelled dialog and shows an error box when the dialog or
// the write fails.
export function exportNote(note: ExportedNote, kind: ExportKind): void {
  const name = exportFileName(textOf(note.title));
  if (kind === 'md') void saveTextFile(`${name}.md`, noteToMarkdownFile(note), [{ name: 'Markdown', extensions: ['md'] }]);
  else void saveTextFile(`${name}.html`, noteToHtmlPage(note), [{ name: 'HTML', extensions: ['html'] }]);
}
