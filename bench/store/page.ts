// Save cost of the record store inside the desktop shell's own web view (WebKitGTK, its real local storage with
// the 5 MiB quota, the real command bridge to the backup file). No collection is forced anywhere.
//
// (1) A store that fits local storage (about 2.4 M characters of Turkish text): the save after one note changed
//     (the operation, the serializer, setItem) against the floor, setItem of the same finished text.
// (2) A store that does not fit: local storage refuses, so the save is the backup-file write. Timed from the
//     change to the file service's answer, without the store's deliberate wait before writing; the floor is the
//     file service's write of the same finished text.
// The page is the app's own first-run page; its store is idle, and this one takes `velora:v1` over meanwhile.
import { updateNote } from '../../ui/src/store/records/noteOperations';
import { storeKey } from '../../ui/src/store/saving/persistence';
import { RecordStore } from '../../ui/src/store/recordStore';
import type { StoreData } from '../../ui/src/store/types';
import { benchData, benchNow, generator, noteBody } from './data';
import { nextWriteAnswer } from './timedShell';

const warmupRounds = 3;
const batch = 10;
const goal = 1.2;

interface Bridge {
  invoke(cmd: string, args?: unknown): Promise<unknown>;
}

function bridge(): Bridge {
  return (globalThis as unknown as { __VELORA__: Bridge }).__VELORA__;
}

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// The notes of the generated store, cut to the wanted length of saved text.
function storeOfLength(chars: number): StoreData {
  const data = benchData(20250601, 6000, 0);
  let length = JSON.stringify(data).length;
  const notes = [...data.notes];
  while (length > chars && notes.length > 0) length -= JSON.stringify(notes.pop()).length + 1;
  return { ...data, notes };
}

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

// What the runner shows while it waits.
function progress(step: string): void {
  (globalThis as { __benchProgress?: string }).__benchProgress = step;
}

async function fitting(rounds: number, lines: string[]): Promise<number> {
  localStorage.removeItem(storeKey);
  progress('generating the fitting store');
  const data = storeOfLength(2_400_000);
  progress('timing the fitting store');
  const generated = JSON.stringify(data);
  localStorage.setItem(storeKey, generated);
  const store = new RecordStore({ now: () => benchNow, openWhen: (run) => run() });
  store.start();
  const g = generator(7);
  const titles = data.notes.map((n) => n.title);
  const saves: number[] = [];
  const floors: number[] = [];
  const copies: number[] = [];
  // The engine's clock counts whole milliseconds: each timing covers a batch, reported per write.
  for (let round = 0; round < warmupRounds + rounds; round++) {
    const texts: string[] = [];
    const t0 = performance.now();
    for (let i = 0; i < batch; i++) {
      const id = data.notes[((round * batch + i) * 1877 + 11) % data.notes.length].id;
      const body = noteBody(g, titles, false);
      store.apply((s) => updateNote(s, id, { body }, benchNow + round));
    }
    const save = (performance.now() - t0) / batch;
    if (store.getSnapshot().saveStatus !== 'saved') throw new Error('the fitting store was refused by local storage');
    texts.push(localStorage.getItem(storeKey)!);
    store.apply((s) => updateNote(s, data.notes[0].id, { body: noteBody(g, titles, false) }, benchNow + round));
    texts.push(localStorage.getItem(storeKey)!);
    // The floor writes two finished texts by turns, so storage really changes its value each time.
    const t1 = performance.now();
    for (let i = 0; i < batch; i++) localStorage.setItem(storeKey, texts[i % 2]);
    const floor = (performance.now() - t1) / batch;
    // What any save of a new text pays before setItem: a fresh string of that length (here a copy of a finished one).
    const t2 = performance.now();
    for (let i = 0; i < batch; i++) {
      const text = texts[i % 2];
      localStorage.setItem(storeKey, text.slice(0, 1) + text.slice(1));
    }
    const copy = (performance.now() - t2) / batch;
    if (round >= warmupRounds) {
      saves.push(save);
      floors.push(floor);
      copies.push(copy);
    }
    await pause(20);
  }
  store.stop();
  const ratio = median(saves) / median(floors);
  lines.push(
    `(1) fits local storage: ${data.notes.length} notes, ${generated.length.toLocaleString('en')} characters ` +
      `(${((generated.length * 2) / 1048576).toFixed(2)} MiB as WebKit counts it)`,
    `    save after one changed note ${median(saves).toFixed(2)} ms, floor setItem of such a text ` +
      `${median(floors).toFixed(2)} ms, ratio ${ratio.toFixed(2)} (goal <= ${goal}: ${ratio <= goal ? 'met' : 'NOT met'})`,
    `    setItem of a fresh copy of such a text (a new string of that length, then the write) ` +
      `${median(copies).toFixed(2)} ms, ratio of the save to it ${(median(saves) / median(copies)).toFixed(2)}`,
  );
  return ratio;
}

async function notFitting(rounds: number, lines: string[]): Promise<number> {
  localStorage.removeItem(storeKey);
  progress('generating the large store');
  const data = storeOfLength(3_000_000);
  progress('timing the large store');
  const generated = JSON.stringify(data);
  // Starts from a stored copy that fits, then grows past the quota with the first change.
  const small = { ...data, notes: data.notes.slice(0, 100) };
  localStorage.setItem(storeKey, JSON.stringify(small));
  const store = new RecordStore({ now: () => benchNow, openWhen: (run) => run() });
  store.start();
  await pause(2000);
  store.apply((s) => ({ ...s, notes: data.notes }));
  await pause(1000);
  if (store.getSnapshot().saveStatus !== 'backup-only') throw new Error('the large store was not refused by local storage');
  const g = generator(9);
  const titles = data.notes.map((n) => n.title);
  const saves: number[] = [];
  const floors: number[] = [];
  for (let round = 0; round < warmupRounds + rounds; round++) {
    const id = data.notes[(round * 1877 + 11) % data.notes.length].id;
    const body = noteBody(g, titles, false);
    const answered = nextWriteAnswer();
    const t0 = performance.now();
    store.apply((s) => updateNote(s, id, { body }, benchNow + round));
    const applied = performance.now() - t0;
    const scheduledAt = performance.now();
    const end = await answered;
    // The store waits 250 ms on purpose before each further write: not a cost of saving.
    const save = applied + Math.max(0, end - scheduledAt - 250);
    const text = JSON.stringify({ ...data, notes: store.getSnapshot().state.notes });
    const t1 = performance.now();
    await bridge().invoke('plugin:fs|write_text_file', { path: 'data-backup.json', data: text });
    const floor = performance.now() - t1;
    if (round >= warmupRounds) {
      saves.push(save);
      floors.push(floor);
    }
    await pause(50);
  }
  store.stop();
  const ratio = median(saves) / median(floors);
  lines.push(
    `(2) does not fit: ${data.notes.length} notes, ${generated.length.toLocaleString('en')} characters; ` +
      'local storage refuses, the backup file is the save',
    `    save after one changed note ${median(saves).toFixed(1)} ms, floor file write of the same text ` +
      `${median(floors).toFixed(1)} ms, ratio ${ratio.toFixed(2)} (goal <= ${goal}: ${ratio <= goal ? 'met' : 'NOT met'})`,
  );
  return ratio;
}

// The store of the start and search benchmark (Chromium): 5,000 notes of about 800 characters, about 4 M characters.
const shortBody = (body: string) => body.split('</p>').slice(0, 2).join('</p>') + (body.includes('</p>') ? '</p>' : '');

export function searchStoreText(): string {
  const data = benchData(20250601, 5000, 0);
  return JSON.stringify({ ...data, notes: data.notes.map((n) => ({ ...n, body: shortBody(n.body) })) });
}

// The stores of the lock-screen memory benchmark: notes as the search store's, so 12,000 of them make a backup file
// of about 10 MB.
export function lockStoreText(noteCount: number): string {
  const data = benchData(20250601, noteCount, 0);
  return JSON.stringify({ ...data, notes: data.notes.map((n) => ({ ...n, body: shortBody(n.body) })) });
}

export async function run(rounds = 10): Promise<string> {
  const lines = [
    `engine: WebKitGTK web view of velora-crm (${navigator.userAgent.match(/AppleWebKit\/[\d.]+/)?.[0] ?? 'WebKit'})`,
    `${rounds} rounds after ${warmupRounds} warm-up rounds, medians, no collection forced`,
  ];
  try {
    await fitting(rounds, lines);
    await notFitting(rounds, lines);
  } finally {
    localStorage.removeItem(storeKey);
  }
  return lines.join('\n');
}
