// The notes' plain texts in the page's engine: 5,000 bodies of the search's store read as the store reads them
// (links alone, as the backlinks do when an editor opens; then the text, as the search does), beside the bare inert
// parse of the same bodies (a template's innerHTML, and the quicker fragment parse the store uses); and the same
// bodies with a link in each, which the store reads the whole way. Bundled by vite.config.mjs into one classic
// script the runner hands to the page.
import { noteLowerLinks, noteLowerText } from '../../ui/src/store/records/noteText';
import { largeStore } from './keys.mjs';

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const bodies = JSON.parse(largeStore()).notes.map((note) => note.body);
// Each body's second paragraph links to another note, as a note that mentions others does.
const linked = bodies.map((body, i) => body.replace('<b>not', `[[Görüşme ${(i * 7) % bodies.length}]] <b>not`));

let stamp = 1_800_000_000_000;
// Fresh notes on every call: a new stamp makes the store read each body again.
const notesOf = (list) => {
  stamp += 1;
  return list.map((body, i) => ({ id: `tx-${i}`, title: `Görüşme ${i}`, body, updated: stamp }));
};

function parseOnly(list) {
  let length = 0;
  for (const body of list) {
    const template = document.createElement('template');
    template.innerHTML = body;
    length += template.content.childNodes.length;
  }
  return length;
}

// The bodies parsed as the store parses those that open as the editor writes them: a fragment of a template's
// inert content under a body.
function parseAsFragment(list) {
  let length = 0;
  const range = document.createRange();
  for (const body of list) {
    const template = document.createElement('template');
    range.selectNodeContents(template.content);
    length += range.createContextualFragment(body).childNodes.length;
  }
  return length;
}

function linksThenText(list) {
  const notes = notesOf(list);
  let length = 0;
  for (const note of notes) length += noteLowerLinks(note).length;
  for (const note of notes) length += noteLowerText(note).length;
  return length;
}

function linksOnly(list) {
  let length = 0;
  for (const note of notesOf(list)) length += noteLowerLinks(note).length;
  return length;
}

const cases = [
  ['bare <template> parse of the bodies', () => parseOnly(bodies)],
  ['bare parse of the bodies as inert fragments', () => parseAsFragment(bodies)],
  ['the links of the bodies (the backlinks as an editor opens)', () => linksOnly(bodies)],
  ['the links, then the texts (the search)', () => linksThenText(bodies)],
  ['bare <template> parse of the bodies with a link each', () => parseOnly(linked)],
  ['the links, then the texts of the bodies with a link each', () => linksThenText(linked)],
];

const pause = () => new Promise((resolve) => setTimeout(resolve, 50));

export async function run(rounds) {
  const times = cases.map(() => []);
  for (let round = 0; round < rounds + 2; round++) {
    for (const [i, [, work]] of cases.entries()) {
      await pause();
      const start = performance.now();
      work();
      // The first two rounds warm the engine's compilers up.
      if (round >= 2) times[i].push(performance.now() - start);
    }
  }
  const lines = [`the notes' plain texts, ${bodies.length} bodies, median of ${rounds} rounds`];
  for (const [i, [name]] of cases.entries()) {
    lines.push(`  ${name}: ${median(times[i]).toFixed(1)} ms (max ${Math.max(...times[i]).toFixed(1)} ms)`);
  }
  return lines.join('\n');
}
