import type { Editor } from '@tiptap/core';
import { loadPieces } from './bodyLoader';
import { bodyPieces } from './bodyPieces';
import { engineWith } from './testEditor';
import { settleLoadedDocument } from './useNoteEngine';

const picture = (n: number) => `<img src="data:image/png;base64,${String(n).repeat(300)}">`;
const task = (text: string) =>
  `<ul data-type="taskList"><li data-checked="true" data-type="taskItem"><label><input type="checkbox" checked="checked"><span></span></label><div><p>${text}</p></div></li></ul>`;

// Bodies as the editor writes them, and as other hands may have: each must load in pieces as it loads whole.
const bodies: { name: string; body: string; cut: boolean }[] = [
  { name: 'paragraphs and pictures, ending in a picture', body: `<p>bir</p>${picture(1)}<p>iki</p>${picture(2)}`, cut: true },
  { name: 'ending in a paragraph', body: `<h2>Başlık</h2>${picture(3)}<p>son</p>`, cut: true },
  {
    name: 'lists, a table, a callout and math',
    body: `${task('iş')}<table style="min-width: 25px"><colgroup><col></colgroup><tbody><tr><td colspan="1" rowspan="1"><p>a</p></td></tr></tbody></table><div data-callout="warn" class="callout"><p>dikkat</p></div><div data-type="block-math" data-latex="x^2"></div><ol start="3"><li><p>üç</p></li></ol>`,
    cut: true,
  },
  { name: 'text and a comment between blocks', body: `<p>a</p> <!-- not --> çıplak metin <b>kalın</b><p>b</p>\n<p>c &lt; d</p>`, cut: true },
  { name: 'quotes with ">" and "<" inside', body: `<p title="a > b">x</p><p><a href="https://ornek.com/?q=<t>" title='c>d'>y</a></p><p>z</p>`, cut: true },
  { name: 'a paragraph left open', body: `<p>a<p>b</p><p>c</p>`, cut: false },
  { name: 'a stray closing tag', body: `<p>a</p></div><p>b</p>`, cut: false },
  { name: 'blocks nested wrongly', body: `<div><p>a</div></p><p>b</p>`, cut: false },
  { name: 'an unclosed list item', body: `<ul><li>a<li>b</ul><p>c</p>`, cut: false },
];

function settled(body: string): Editor {
  const engine = engineWith(body);
  settleLoadedDocument(engine);
  return engine;
}

// Loads the pieces as the editor does, running each scheduled piece when `run` is called.
function loadedInPieces(pieces: string[]) {
  const queue: (() => void)[] = [];
  const engine = engineWith(pieces[0]);
  let done = 0;
  const loader = loadPieces(engine, pieces.slice(1), () => done++, (run) => queue.push(run));
  settleLoadedDocument(engine);
  const runAll = () => {
    while (queue.length > 0) queue.shift()!();
  };
  return { engine, loader, runAll, done: () => done };
}

describe('a long body loaded a piece at a time', () => {
  it.each(bodies)('$name: cut only where it can be, and loaded as it loads whole', ({ body, cut }) => {
    const pieces = bodyPieces(body, 1);
    expect(pieces.join('')).toBe(body);
    expect(pieces.length > 1).toBe(cut);
    const { engine, loader, runAll, done } = loadedInPieces(pieces);
    runAll();
    expect(loader.loading).toBe(false);
    expect(done()).toBe(pieces.length > 1 ? 1 : 0);
    const whole = settled(body);
    expect(engine.getHTML()).toBe(whole.getHTML());
    expect(engine.state.doc.toJSON()).toEqual(whole.state.doc.toJSON());
  });

  it('cuts pieces by what they cost to load: a quarter of a piece first, a picture at a two-hundredth of its characters', () => {
    const paragraph = (i: number) => `<p>${'x'.repeat(90)} ${String(i).padStart(2, '0')}</p>`;
    const text = Array.from({ length: 40 }, (_, i) => paragraph(i)).join('');
    expect(bodyPieces(text, 1000).map((piece) => piece.length)).toEqual([200, 1000, 1000, 1000, 800]);
    // A picture of exactly `chars` characters.
    const sized = (chars: number, fill: string) => `<img src="data:image/png;base64,${fill.repeat(chars - 34)}">`;
    const [half, otherHalf, whole] = [sized(100_000, 'A'), sized(100_000, 'B'), sized(200_001, 'C')];
    // Two pictures of 100,000 characters fill one piece of 1,000; one of 200,001 fills more than a piece.
    expect(bodyPieces(`<p>a</p>${half}${otherHalf}<p>b</p>`, 1000)).toEqual(['<p>a</p>', half + otherHalf, '<p>b</p>']);
    expect(bodyPieces(`<p>a</p>${half}${whole}<p>b</p>`, 1000)).toEqual(['<p>a</p>', half, whole, '<p>b</p>']);
    // A block larger than the first piece opens the note alone.
    expect(bodyPieces(`${half}<p>a</p>`, 1000)).toEqual([half, '<p>a</p>']);
  });

  it('keeps what is typed while loading in place, and loads the rest at once on finish', () => {
    const body = `<p>bir</p>${picture(1)}<p>iki</p>${picture(2)}<p>üç</p>`;
    const { engine, loader, done } = loadedInPieces(bodyPieces(body, 1));
    engine.commands.setTextSelection(4);
    engine.commands.insertContent(' yeni');
    expect(loader.loading).toBe(true);
    loader.finish();
    expect(loader.loading).toBe(false);
    expect(done()).toBe(1);
    expect(engine.getHTML()).toBe(`<p>bir yeni</p>${picture(1)}<p>iki</p>${picture(2)}<p>üç</p>`);
    // Loading is no step of its own to undo: undo takes back what was typed only.
    engine.commands.undo();
    expect(engine.getHTML()).toBe(body);
  });
});
