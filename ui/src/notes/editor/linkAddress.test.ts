import { isAllowedAddress } from '../../desktop/linkAddress';
import { engineWith } from './testEditor';

describe('link addresses', () => {
  it.each([
    ['https://example.com', true],
    ['HTTP://EXAMPLE.COM', true],
    ['mailto:a@b.c', true],
    ['tel:+905551112233', true],
    ['xmpp:me@chat.example', true],
    ['example.com/path', true],
    ['/relative', true],
    ['javascript:alert(1)', false],
    ['JavaScript:alert(1)', false],
    [' java\tscript:alert(1)', false],
    ['\u0001javascript:alert(1)', false],
    ['data:text/html,<b>x</b>', false],
    ['vbscript:msgbox', false],
    ['file:///etc/passwd', false],
  ])('%s → %s', (address, allowed) => {
    expect(isAllowedAddress(address)).toBe(allowed);
  });

  it('keeps only the text of a stored link with a refused address', () => {
    const editor = engineWith(
      '<p><a href="javascript:alert(1)">a</a> <a href="&#1;javascript:alert(1)">b</a> <a href="https://ok.example">c</a></p>',
    );
    const html = editor.getHTML();
    expect(html).not.toContain('javascript');
    expect(html).toContain('<a target="_blank" rel="noopener noreferrer nofollow" href="https://ok.example">c</a>');
    expect(editor.getText()).toBe('a b c');
  });

  it('refuses such an address from the link prompt and from a paste', () => {
    const editor = engineWith('<p>word</p>');
    editor.commands.setTextSelection({ from: 1, to: 5 });
    expect(editor.commands.setLink({ href: 'javascript:alert(1)' })).toBe(false);
    editor.commands.insertContent('<a href="vbscript:x">pasted</a>');
    expect(editor.getHTML()).not.toContain('<a');
    expect(editor.commands.setLink({ href: 'https://ok.example' })).toBe(true);
  });
});
