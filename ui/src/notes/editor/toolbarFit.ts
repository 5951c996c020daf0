// Which toolbar controls fit its one row. The row never wraps: first the table tools give up their five buttons for
// one menu button, then the plain buttons fold into an overflow menu, in the given order, until the rest fits.
export interface RowEntry {
  key: string;
  width: number;
  // A separator stands for the group that follows it and goes when every member of that group has folded.
  heads?: readonly string[];
}

export interface FitInput {
  entries: readonly RowEntry[];
  // The entry of the table tools, when the selection is in a table.
  tools?: string;
  // Width of one toolbar button: the overflow button and the table menu button are such buttons.
  buttonWidth: number;
  gap: number;
  available: number;
  foldOrder: readonly string[];
}

export interface RowFit {
  tools: 'row' | 'menu' | 'none';
  folded: ReadonlySet<string>;
}

export function fitToolbar({ entries, tools, buttonWidth, gap, available, foldOrder }: FitInput): RowFit {
  const folded = new Set<string>();
  let toolsForm: RowFit['tools'] = tools === undefined ? 'none' : 'row';
  let more = false;
  const width = () => {
    let total = 0;
    let count = 0;
    for (const entry of entries) {
      if (folded.has(entry.key)) continue;
      if (entry.heads && entry.heads.every((key) => folded.has(key))) continue;
      total += entry.key === tools && toolsForm === 'menu' ? buttonWidth : entry.width;
      count += 1;
    }
    if (more) {
      total += buttonWidth;
      count += 1;
    }
    return total + gap * Math.max(0, count - 1);
  };
  const result = () => ({ tools: toolsForm, folded });
  // Nothing laid out yet (a hidden editor): everything stays.
  if (available <= 0 || width() <= available) return result();
  if (toolsForm === 'row') {
    toolsForm = 'menu';
    if (width() <= available) return result();
  }
  more = true;
  for (const key of foldOrder) {
    folded.add(key);
    if (width() <= available) break;
  }
  return result();
}
