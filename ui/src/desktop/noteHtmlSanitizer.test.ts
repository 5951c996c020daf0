import { describe, expect, it } from 'vitest';
import { sanitizeNoteHtml } from './noteHtmlSanitizer';

describe('sanitizeNoteHtml', () => {
  it.each([
    ['a script and its text', '<p>a<script>alert(1)</script>b</p>', '<p>ab</p>'],
    ['event handlers', '<p onclick="x()" OnMouseOver="y()">t</p><div data-callout="info" class="callout" onfocus="z"><p>c</p></div>', '<p>t</p><div data-callout="info" class="callout"><p>c</p></div>'],
    ['a frame with srcdoc', '<iframe srcdoc="<script>parent.x()</script>"></iframe><p>k</p>', '<p>k</p>'],
    ['an svg with onload', '<svg onload="alert(1)"><circle r="1"/></svg><p>k</p>', '<p>k</p>'],
    ['objects, embeds and forms', '<object data="x.swf"></object><embed src="x.swf"><form action="https://x.example"><input type="text" name="q"><button formaction="javascript:x()">go</button></form>', 'go'],
    ['page-level elements', '<meta http-equiv="refresh" content="0;url=https://x.example"><base href="https://x.example/"><link rel="stylesheet" href="https://x.example/s.css"><style>p{}</style><p>k</p>', '<p>k</p>'],
    ['a script link', '<a href="javascript:alert(1)">j</a>', '<a>j</a>'],
    ['a script link behind a control character', '<a href="&#1;javascript:alert(1)">j</a>', '<a>j</a>'],
    ['a script link in mixed case', '<a href="JaVaScRiPt:alert(1)">j</a>', '<a>j</a>'],
    ['a script link split by a tab', '<a href="java&#9;script:alert(1)">j</a>', '<a>j</a>'],
    ['other schemes the editor refuses', '<a href="vbscript:x">v</a><a href="data:text/html,x">d</a><a href="file:///etc/passwd">f</a>', '<a>v</a><a>d</a><a>f</a>'],
    ['an image with a handler or a foreign source', '<img src="x.png" onerror="alert(1)"><img src="javascript:x"><img src="data:image/png;base64,AA" onerror="x()">', '<img src="data:image/png;base64,AA">'],
    ['styles other than sizes and widths', '<span style="font-size: 18px; background: url(https://t.example/p)">x</span><span style="font-size:&quot;a&quot;">y</span>', '<span>x</span><span>y</span>'],
    ['attributes the editor never writes', '<p id="x" name="y" data-evil="1" aria-label="z" xmlns="n">t</p>', '<p>t</p>'],
    ['a field that is no checkbox', '<input type="checkbox" checked="checked" onfocus="x()" autofocus=""><input type="image" src="https://x.example/i.png">', '<input type="checkbox" checked="checked">'],
  ])('drops %s', (_, html, clean) => {
    expect(sanitizeNoteHtml(html)).toBe(clean);
  });

  it('keeps web, mail and schemeless links and web images as they are', () => {
    const html =
      '<p><a target="_blank" rel="noopener noreferrer nofollow" href="https://ex.com/?a=1&amp;b=2">w</a>' +
      '<a href="mailto:a@b.c">m</a><a href="ex.com/path">p</a></p><img src="https://ex.com/i.png" alt="i" width="10">';
    expect(sanitizeNoteHtml(html)).toBe(html);
  });
});
