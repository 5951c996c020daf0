// Save cost of the record store with 5,000 notes: (a) a fresh JSON.stringify of the whole store against (b) the
// store's own save path after one note is replaced (the operation, the serializer, the local-storage write).
// Both texts reach storage as ropes (V8's JSON.stringify returns one too); the sink flattens each the way a real
// setItem must, and that step is timed on its own for both sides. Every round checks the two texts are identical.
import { updateNote } from '../../ui/src/store/operations';
import { storeKey } from '../../ui/src/store/persistence';
import { dataOf, RecordStore } from '../../ui/src/store/recordStore';
import { benchData, benchNow, generator, noteBody } from './data';
import { host } from './host';

const rounds = host.rounds ?? 10;
const warmupRounds = 3;
const goal = 0.1;

// Stands in for the web view's local storage without jsdom. Reading one character of a rope makes the engine
// flatten it into one buffer, the step every real storage write starts with.
class SinkStorage {
  private readonly items = new Map<string, string>();
  lastFlatten: Sample = { ms: 0, faults: 0 };

  getItem(key: string): string | null {
    return this.items.get(key) ?? null;
  }
  setItem(key: string, value: string): void {
    this.lastFlatten = measure(() => flatten(value));
    this.items.set(key, value);
  }
  removeItem(key: string): void {
    this.items.delete(key);
  }
}

// The characters read feed the exit code, so the engine cannot drop the read.
let sinkRead = 0;
function flatten(text: string): void {
  sinkRead ^= text.charCodeAt(text.length >> 1);
}

interface Sample {
  ms: number;
  faults: number;
}

function measure(work: () => void): Sample {
  const faults = host.pageFaults();
  const start = host.now();
  work();
  return { ms: host.now() - start, faults: host.pageFaults() - faults };
}

function collectGarbage(): void {
  host.collectGarbage();
}

// A string holds one byte a character while every character fits Latin-1, else two (Turkish text needs two).
function bytesInMemory(text: string): number {
  return /[^\u0000-\u00ff]/.test(text) ? text.length * 2 : text.length;
}

function utf8Length(text: string): number {
  let bytes = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c < 0x80) bytes += 1;
    else if (c < 0x800) bytes += 2;
    else if (c >= 0xd800 && c < 0xdc00 && i + 1 < text.length) {
      bytes += 4;
      i++;
    } else bytes += 3;
  }
  return bytes;
}

interface Round {
  freshBuild: Sample;
  freshFlatten: Sample;
  saveTotal: Sample;
  saveFlatten: Sample;
  newString: Sample;
  warmCopy: Sample;
}

// One note replaced through the store, then the same state stringified afresh and written to the same sink.
function runRound(store: RecordStore, sink: SinkStorage, id: string, body: string, now: number): Round | null {
  collectGarbage();
  const saveTotal = measure(() => store.apply((s) => updateNote(s, id, { body }, now)));
  const saveFlatten = sink.lastFlatten;

  collectGarbage();
  let text = '';
  const freshBuild = measure(() => {
    text = JSON.stringify(dataOf(store.getSnapshot().state));
  });
  sink.setItem('bench:fresh', text);
  const freshFlatten = sink.lastFlatten;
  if (sink.getItem(storeKey) !== text) return null;

  // What any save pays however it builds the text: one new string of that length, and the bare copy of its bytes
  // into memory the process already uses.
  collectGarbage();
  const half = text.length >> 1;
  const left = text.slice(0, half);
  const right = text.slice(half);
  const newString = measure(() => flatten(left + right));
  const bytes = bytesInMemory(text);
  const from = new Uint8Array(bytes).fill(1);
  const to = new Uint8Array(bytes).fill(2);
  const warmCopy = measure(() => to.set(from));
  return { freshBuild, freshFlatten, saveTotal, saveFlatten, newString, warmCopy };
}

function pagesNote(ms: number, faults: number): string {
  if (faults < 1) return '(no fresh memory pages: freed memory was reused)';
  return `(${Math.round(faults).toLocaleString('en')} fresh memory pages, ${((ms / faults) * 1000).toFixed(1)} µs each)`;
}

function median(values: number[]): number {
  const sorted = [...values].sort((x, y) => x - y);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function main(): number {
  const sink = new SinkStorage();
  Object.defineProperty(globalThis, 'localStorage', { value: sink, configurable: true });

  const data = benchData();
  const generated = JSON.stringify(data);
  sink.setItem(storeKey, generated);
  const store = new RecordStore({ now: () => benchNow });
  if (store.getSnapshot().state.notes.length !== data.notes.length) {
    host.print('store_save: the store did not load the generated records');
    return 1;
  }
  // The first save after start stringifies every record once and fills the cache. The backup timer it arms is
  // cleared at once: there is no shell to write to.
  collectGarbage();
  const cold = measure(() => store.start());
  store.stop();

  const g = generator(7);
  const titles = data.notes.map((n) => n.title);
  const ids = data.notes.map((n) => n.id);
  const results: Round[] = [];
  for (let round = 0; round < warmupRounds + rounds; round++) {
    // Spread the replaced note over the whole list rather than always changing the same one.
    const id = ids[(round * 1877 + 11) % ids.length];
    const result = runRound(store, sink, id, noteBody(g, titles, round % 4 === 0), benchNow + round);
    if (!result) {
      host.print(`store_save: round ${round}: the saved text differs from JSON.stringify of the store`);
      return 1;
    }
    if (round >= warmupRounds) results.push(result);
  }

  const at = (pick: (r: Round) => number) => median(results.map(pick));
  const freshBuild = at((r) => r.freshBuild.ms);
  const freshFlatten = at((r) => r.freshFlatten.ms);
  const freshTotal = at((r) => r.freshBuild.ms + r.freshFlatten.ms);
  const saveTotal = at((r) => r.saveTotal.ms);
  const saveFlatten = at((r) => r.saveFlatten.ms);
  const saveBuild = at((r) => r.saveTotal.ms - r.saveFlatten.ms);
  const newString = at((r) => r.newString.ms);
  const newStringFaults = at((r) => r.newString.faults);
  const warmCopy = at((r) => r.warmCopy.ms);

  const images = data.notes.filter((n) => n.body.includes('data:image/')).length;
  const mb = (bytes: number) => `${(bytes / 1e6).toFixed(1)} MB`;
  const ms = (v: number) => v.toFixed(1).padStart(8);
  const lines = [
    `engine: ${host.engine}`,
    `store: ${data.notes.length} notes (${images} with images), ${mb(utf8Length(generated))} of ` +
      `JSON (UTF-8), ${mb(bytesInMemory(generated))} as a string in memory`,
    `${rounds} rounds after ${warmupRounds} warm-up rounds, medians in ms, ` +
      (host.collects ? 'garbage collected before each timing' : 'no collection forced between timings'),
    '',
    '                                                 build  flatten    total',
    `(a) fresh JSON.stringify, written to storage  ${ms(freshBuild)} ${ms(freshFlatten)} ${ms(freshTotal)}`,
    `(b) save after replacing one note             ${ms(saveBuild)} ${ms(saveFlatten)} ${ms(saveTotal)}`,
    'texts identical in every round: yes',
    '',
    `ratio (b)/(a), both texts written to storage: ${(saveTotal / freshTotal).toFixed(3)}  ` +
      `(goal: under ${goal}, ${saveTotal / freshTotal < goal ? 'met' : 'NOT met'})`,
    `  building the texts alone:                   ${(saveBuild / freshBuild).toFixed(3)}`,
    `  the save against JSON.stringify alone:      ${(saveTotal / freshBuild).toFixed(3)}`,
    '',
    'what one text of this size costs here, however it is built:',
    `  a new string of that length  ${ms(newString)} ms  ${pagesNote(newString, newStringFaults)}`,
    `  copying its bytes into memory already in use  ${ms(warmCopy)} ms`,
    `first save after start, filling the cache  ${ms(cold.ms)} ms`,
  ];
  host.print(lines.join('\n'));
  return sinkRead === -1 ? 2 : 0;
}

host.exit(main());
