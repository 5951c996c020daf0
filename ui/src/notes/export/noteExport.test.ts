import { afterEach, describe, expect, it } from 'vitest';
import { installFakeShell, removeFakeShell } from '../../desktop/fakeShell';
import { exportFileName, exportNote, noteToHtmlPage, noteToMarkdownFile } from './noteExport';

describe('noteToMarkdownFile', () => {
  it.each([
    ['an empty note is one line feed', { title: '', body: '' }, '\n'],
    ['the title heads the file', { title: 'Plan', body: '<p>Hello <strong>world</strong></p>' }, '# Plan\n\nHello **world**\n'],
    ['no heading without a title', { title: '', body: '<h2>Sub</h2><ul><li><p>a</p></li></ul>' }, '## Sub\n\n- a\n'],
    ['blank lines collapse', { title: 'T', body: '<p></p><p></p><p>x</p><p></p><p></p>' }, '# T\n\nx\n'],
    ['a note stored without title and body', {} as never, '\n'],
    ['a note stored with null title and body', { title: null, body: null } as never, '\n'],
  ])('%s', (_, note, file) => {
    expect(noteToMarkdownFile(note)).toBe(file);
  });
});

describe('noteToHtmlPage', () => {
  it.each([
    ['empty', { title: '', body: '' }],
    ['stored without them', {} as never],
  ])('falls back to fixed Turkish titles with title and body %s', (_, note) => {
    const lines = noteToHtmlPage(note).split('\n');
    expect(lines).toHaveLength(5);
    expect(lines[3]).toBe('');
    expect(lines[0]).toBe('<!doctype html><meta charset="utf-8"><title>Not</title>');
    expect(lines[2]).toBe('<h1>Başlıksız</h1>');
    expect(lines[4]).toBe('</body>');
  });

  it('escapes the title and writes the body unchanged', () => {
    const page = noteToHtmlPage({ title: 'a < b & "c"', body: '<p>x &lt; <em>y</em></p>' });
    expect(page.split('\n')).toEqual([
      '<!doctype html><meta charset="utf-8"><title>a &lt; b &amp; &quot;c&quot;</title>',
      '<body style="font-family:-apple-system,sans-serif;max-width:720px;margin:40px auto;line-height:1.6;color:#1a1b1e">',
      '<h1>a &lt; b &amp; &quot;c&quot;</h1>',
      '<p>x &lt; <em>y</em></p>',
      '</body>',
    ]);
  });
});

describe('a body restored from elsewhere', () => {
  const hostile =
    '<p onclick="steal()">Hi<script>steal()</script> <a href="&#1;javascript:steal()">one</a> ' +
    '<a href="JavaScript:steal()">two</a> <a href="https://ok.example">three</a></p>' +
    '<iframe srcdoc="<script>steal()</script>"></iframe><svg onload="steal()"></svg><img src="x" onerror="steal()">';

  it('reaches the HTML page with nothing that runs', () => {
    expect(noteToHtmlPage({ title: 'T', body: hostile }).split('\n')[3]).toBe(
      '<p>Hi <a>one</a> <a>two</a> <a href="https://ok.example">three</a></p>',
    );
  });

  it('reaches the Markdown file without its script addresses', () => {
    expect(noteToMarkdownFile({ title: '', body: hostile })).toBe('Hi [one]() [two]() [three](https://ok.example)\n');
  });
});

describe('exportFileName', () => {
  it.each([
    ['Rapor: Q1/2024', 'Rapor Q12024'],
    ['?!.,;', 'not'],
    ['', 'not'],
    ['Çalışma ğüşıöç ĞÜŞİÖÇ', 'Çalışma ğüşıöç ĞÜŞİÖÇ'],
    ['café naïve', 'caf nave'],
    ['  a_b-c  ', 'a_b-c'],
    ['../../etc/passwd', 'etcpasswd'],
  ])('%j gives %j', (title, name) => {
    expect(exportFileName(title)).toBe(name);
  });
});

describe('exportNote', () => {
  afterEach(removeFakeShell);

  it.each([
    ['md', 'Rapor Q1.md', [{ name: 'Markdown', extensions: ['md'] }], '# Rapor: Q1\n\nx\n'],
    ['html', 'Rapor Q1.html', [{ name: 'HTML', extensions: ['html'] }], '<h1>Rapor: Q1</h1>'],
  ] as const)('%s goes through the save dialog', async (kind, fileName, filters, content) => {
    const written: unknown[] = [];
    const invoke = installFakeShell({
      'plugin:dialog|save': '/home/u/out',
      'plugin:fs|write_text_file': (args: unknown) => void written.push(args),
    });
    exportNote({ title: 'Rapor: Q1', body: '<p>x</p>' }, kind);
    await expect.poll(() => written.length).toBe(1);
    expect(invoke).toHaveBeenCalledWith('plugin:dialog|save', { defaultPath: fileName, filters });
    const { path, data } = written[0] as { path: string; data: string };
    expect(path).toBe('/home/u/out');
    expect(data).toContain(content);
  });
});
