import { fitToolbar, type RowEntry } from './toolbarFit';

// A row like the editor's: a block button, a separator over three buttons, a separator over two more, the table
// tools (100 wide) and one button at the far end. Buttons 30 wide, 2 apart.
const entries: RowEntry[] = [
  { key: 'block', width: 30 },
  { key: 'sep1', width: 13, heads: ['b', 'i', 'u'] },
  { key: 'b', width: 30 },
  { key: 'i', width: 30 },
  { key: 'u', width: 30 },
  { key: 'sep2', width: 13, heads: ['list', 'quote'] },
  { key: 'list', width: 30 },
  { key: 'quote', width: 30 },
  { key: 'tools', width: 100 },
  { key: 'trash', width: 30 },
];
const foldOrder = ['quote', 'list', 'u', 'i', 'b'];
const fit = (available: number, tools?: string) =>
  fitToolbar({ entries, tools, buttonWidth: 30, gap: 2, available, foldOrder });

describe('fitting the toolbar into one row', () => {
  // Everything: 30·7 + 13·2 + 100 + 9 gaps of 2 = 354. The tools as a menu button: 284. The overflow button costs
  // what one folded button gives back, so folding starts with two.
  it.each([
    ['all of it, the table tools as buttons', 354, 'tools', ['row', []]],
    ['the table tools as one menu button first', 353, 'tools', ['menu', []]],
    ['then plain buttons fold, a separator with the last member of its group', 283, 'tools', ['menu', ['quote', 'list']]],
    ['the next group folds from its end', 236, 'tools', ['menu', ['quote', 'list', 'u']]],
    ['down to the buttons that never fold', 100, 'tools', ['menu', ['quote', 'list', 'u', 'i', 'b']]],
    ['outside a table nothing stands for the tools', 252, undefined, ['none', []]],
    ['outside a table the same folding', 251, undefined, ['none', ['quote', 'list']]],
    ['an editor not laid out yet keeps everything', 0, 'tools', ['row', []]],
  ])('%s', (_name, available, tools, expected) => {
    // The tools entry is drawn only while the selection is in a table.
    const shown = tools === undefined ? entries.filter((e) => e.key !== 'tools') : entries;
    const { tools: form, folded } = fitToolbar({ entries: shown, tools, buttonWidth: 30, gap: 2, available, foldOrder });
    expect([form, [...folded]]).toEqual(expected);
  });

  it('folds no more than it must', () => {
    // With quote, list and its separator folded and the overflow button added the row is 237 wide.
    expect([...fit(237, 'tools').folded]).toEqual(['quote', 'list']);
  });
});
