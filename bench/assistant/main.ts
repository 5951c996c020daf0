// Cost of one publishing step of the assistant bridge with the bench store's 5,000 notes, in a real browser engine
// (the Markdown conversion parses every body with the engine's HTML parser): from scratch (a fresh page, nothing
// converted yet), when nothing changed, and after one note changed. Each timing runs until both files are handed
// to the file service, which answers at once here. Every round checks the written share file against a fresh
// JSON.stringify of the same records.
import { htmlToMarkdown } from '../../ui/src/markdown';
import { buildShare, fileText } from '../../ui/src/assistant/shareFile';
import type { BridgeFiles } from '../../ui/src/assistant/bridgeFiles';
import { SharePublisher, type ShareRecords } from '../../ui/src/assistant/sharePublisher';
import type { Note } from '../../ui/src/store/types';
import { benchData, benchNow, generator, noteBody } from '../store/data';

const goalNothingMs = 2;
const goalRatio = 0.1;

interface Sink extends BridgeFiles {
  written: Map<string, string>;
  writes: number;
}

function sink(): Sink {
  const written = new Map<string, string>();
  const files: Sink = {
    written,
    writes: 0,
    writeText: async (path, text) => {
      files.writes++;
      written.set(path, text);
      return true;
    },
    rename: async (from, to) => {
      written.set(to, written.get(from) ?? '');
      written.delete(from);
      return true;
    },
    remove: async () => true,
    makeFolder: async () => true,
    list: async () => [],
    status: async () => null,
    readText: async () => null,
  };
  return files;
}

// Runs one step and waits until the writes it started have landed.
async function timedPublish(publisher: SharePublisher, records: ShareRecords): Promise<number> {
  const start = performance.now();
  publisher.publishShare(records);
  await publisher.settled();
  return performance.now() - start;
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

const withoutStamp = (text: string) => text.replace(/^\{\n {2}"guncelleme": "[^"]*",\n/, '{\n');

export async function run(rounds = 5): Promise<string> {
  localStorage.setItem('velora:settings', JSON.stringify({ claudeLink: true }));
  const data = benchData();
  let records: ShareRecords = { notes: data.notes, folders: data.folders, domains: data.domains };
  const shared = data.notes.filter((n) => !n.deleted && !n.archived && !n.locked && n.title.trim()).length;
  const g = generator(11);
  const titles = data.notes.map((n) => n.title);
  const scratch: number[] = [];
  const nothing: number[] = [];
  const sameContent: number[] = [];
  const oneChanged: number[] = [];
  let checked = 0;

  for (let round = 0; round < rounds + 1; round++) {
    const files = sink();
    const publisher = new SharePublisher({ files, toMarkdown: htmlToMarkdown, inboxFolder: () => '~/gelen', inShell: () => true, now: () => benchNow });
    const fresh = await timedPublish(publisher, records);
    const writesAfterScratch = files.writes;

    const unchanged = await timedPublish(publisher, records);
    // A new notes array holding the same records, as a change elsewhere in the store (a pin, a move) leaves it.
    const same = await timedPublish(publisher, { ...records, notes: [...records.notes] });
    if (files.writes !== writesAfterScratch) throw new Error('a publish without changes wrote a file');

    const index = (round * 1877 + 11) % records.notes.length;
    const notes: Note[] = [...records.notes];
    notes[index] = { ...notes[index], deleted: false, locked: false, archived: false, body: noteBody(g, titles, false), updated: benchNow + round + 1 };
    records = { ...records, notes };
    const changed = await timedPublish(publisher, records);

    const expected = fileText('x', buildShare(records.notes, records.folders, records.domains, htmlToMarkdown));
    if (withoutStamp(files.written.get('paylasim.json') ?? '') !== withoutStamp(expected)) {
      throw new Error(`round ${round}: the share file differs from JSON.stringify of the records`);
    }
    checked++;
    // The first round warms the engine up.
    if (round === 0) continue;
    scratch.push(fresh);
    nothing.push(unchanged);
    sameContent.push(same);
    oneChanged.push(changed);
  }

  const ms = (v: number) => `${v.toFixed(2).padStart(9)} ms`;
  const ratio = median(oneChanged) / median(scratch);
  const shareBytes = new TextEncoder().encode(fileText('x', buildShare(records.notes, records.folders, records.domains, htmlToMarkdown))).length;
  return [
    `engine: ${navigator.userAgent.match(/(HeadlessChrome|Chrome)\/[\d.]+/)?.[0] ?? navigator.userAgent}`,
    `store: ${records.notes.length} notes, ${shared} of them shared; share file ${(shareBytes / 1e6).toFixed(1)} MB`,
    `${rounds} rounds after one warm-up round, medians; files checked against JSON.stringify in ${checked} rounds`,
    '',
    `publishShare from scratch (every body converted)  ${ms(median(scratch))}`,
    `publishShare when nothing changed                  ${ms(median(nothing))}  (goal: under ${goalNothingMs} ms, ${median(nothing) < goalNothingMs ? 'met' : 'NOT met'})`,
    `  same records in a new notes array                ${ms(median(sameContent))}`,
    `publishShare after one note changed               ${ms(median(oneChanged))}`,
    `ratio one changed / from scratch: ${ratio.toFixed(3)}  (goal: at most ${goalRatio}, ${ratio <= goalRatio ? 'met' : 'NOT met'})`,
  ].join('\n');
}
