import { describe, expect, test } from 'vitest';
import { parseInboxItem, parseInboxParts, type InboxParts } from './inboxItem';

type Expected = Partial<InboxParts>;

describe('parseInboxParts', () => {
  const cases: [label: string, file: string, text: string, expected: Expected][] = [
    [
      'new note from the server: folder, create flag, title line, body',
      'claude-1-2.md',
      'klasor: İş / 2025\nyeni-klasor: evet\n\n# Plan\n\nx\n',
      { title: 'Plan', folder: 'İş / 2025', createFolder: true, append: null, mark: null, markdown: 'x' },
    ],
    [
      'byte-order mark and CR LF line ends',
      'a.md',
      '\uFEFFklasor: Arşiv\r\n\r\n# Başlık\r\nsatır 1\rsatır 2\r\n',
      { title: 'Başlık', folder: 'Arşiv', markdown: 'satır 1\nsatır 2' },
    ],
    ['klasor: with nothing after the colon is body text', 'mart-raporu__2026.md', 'klasor:\nmetin', {
      folder: null,
      title: 'mart raporu 2026',
      markdown: 'klasor:\nmetin',
    }],
    ['KLASÖR is a folder header', 'a.md', 'KLASÖR: Arşiv\n# T\n', { folder: 'Arşiv', title: 'T' }],
    ['İşaretle with a dotted capital İ is not a header', 'a.md', 'İşaretle: X\n', {
      mark: null,
      markItems: [],
      markdown: 'İşaretle: X',
      title: 'a',
    }],
    ['a key written twice takes the later value', 'a.md', 'klasor: A\nKlasor: B\n', { folder: 'B' }],
    ['create flag values', 'a.md', 'klasor: A\nYeni Klasör: YES\n', { createFolder: true }],
    ['create flag with another value is false', 'a.md', 'klasor: A\nyeni_klasor: hayır\n', { createFolder: false }],
    ['"yeni  klasor" with two blanks is no key', 'a.md', 'yeni  klasor: evet\n', { createFolder: false, markdown: 'yeni  klasor: evet' }],
    ['header values lose their surrounding white space', 'a.md', '  klasor \t:  A / B  \n', { folder: 'A / B' }],
    ['append items keep a heading line in the body', 'a.md', 'ekle: Notlar\n\n# Yeni\nmetin\n', {
      append: 'Notlar',
      title: 'Notlar',
      markdown: '# Yeni\nmetin',
    }],
    ['a zero-width space keeps guarded content out of the header block', 'a.md', 'ekle: T\n\n\u200bKlasor: Arşiv\nrest\n', {
      append: 'T',
      folder: null,
      markdown: '\u200bKlasor: Arşiv\nrest',
    }],
    ['only header lines: empty body and the file-name title', 'not-1.md', 'klasor: A\n\n', { title: 'not 1', markdown: '' }],
    ['a name of dashes only is untitled', '--.md', 'metin', { title: 'Başlıksız', markdown: 'metin' }],
    ['upper-case .MD is cut from the title', 'rapor.MD', '', { title: 'rapor' }],
    ['"# C#" keeps its title', 'a.md', '# C#\nkod', { title: 'C#', markdown: 'kod' }],
    ['a closing run after white space is dropped', 'a.md', '# Başlık ##  \n', { title: 'Başlık' }],
    ['a "##" line is no title line', 'a.md', '## Alt\nx', { title: 'a', markdown: '## Alt\nx' }],
    ['"#" without white space is no title line', 'a.md', '#etiket', { title: 'a', markdown: '#etiket' }],
    ['an empty title line falls back to the file name', 'yeni-not.md', '# #\nx', { title: 'yeni not', markdown: 'x' }],
    ['the title is cut to 200 code units', 'a.md', `# ${'ş'.repeat(250)}`, { title: 'ş'.repeat(200) }],
    ['an emoji that ends at unit 200 stays', 'a.md', `# ${'ş'.repeat(198)}😀x`, { title: `${'ş'.repeat(198)}😀` }],
    ['an emoji across the cut goes whole', 'a.md', `# ${'ş'.repeat(199)}😀`, { title: 'ş'.repeat(199) }],
    [
      'tick item: list lines give names, other lines are ignored',
      'a.md',
      'isaretle: Liste\n- [x] Süt\n* Ekmek\nNot bir madde\n+ [ ]   Çay  \n-  \n',
      { mark: 'Liste', title: 'Liste', markItems: ['Süt', 'Ekmek', 'Çay'], folder: null, append: null, markdown: '' },
    ],
    ['tick wins over append and folder', 'a.md', 'klasor: A\nekle: B\nişaretle: C\n- x\n', {
      mark: 'C',
      append: null,
      folder: null,
      createFolder: false,
      markItems: ['x'],
    }],
  ];

  test.each(cases)('%s', (_label, file, text, expected) => {
    expect(parseInboxParts(file, text)).toMatchObject({ file, ...expected });
  });
});

describe('parseInboxItem', () => {
  test('the body goes through the Markdown conversion; an empty one stays empty', () => {
    const toHtml = (md: string) => `<p>${md}</p>`;
    expect(parseInboxItem('a.md', '# T\n\n metin \n', toHtml).body).toBe('<p>metin</p>');
    expect(parseInboxItem('a.md', '# T\n', toHtml).body).toBe('');
    expect(parseInboxItem('a.md', 'isaretle: T\n- a', toHtml)).toMatchObject({ body: '', markItems: ['a'] });
  });
});
