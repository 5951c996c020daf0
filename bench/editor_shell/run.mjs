// The editor in velora-crm's own web view, each figure beside its baseline in the same page: a key in a note at a
// store of 1 note and of 5,000 notes against a bare text area; a key in a text note of 2,000,000 characters (3,679
// paragraphs, typed in its middle) against a bare contenteditable holding the same paragraphs; a key in a note of
// 2 M characters of pasted pictures against one of 200 K, typed 2 keys a second; and the opening of the 2 M picture
// note against a plain one. A key is timed from just before xdotool is handed it (this process's clock) to the first
// animation frame after the page first changed for it (the page's Date.now(), the same clock).
// Usage (under a display and a session bus): node bench/editor_shell/run.mjs EXECUTABLE
// EDITOR_SHELL_KEYS sets the keys of each block.
import { spawn } from 'node:child_process';

import { frontEndMounted, makeProfile, setMasterPassword, startApp, unlockWith } from '../../tests/e2e/harness.mjs';
import { manyNotes, note, noteId, shownNoteCount, storeText, writeBackup } from '../../tests/e2e/store/noteStore.mjs';
import { longTextBody } from '../editor/data.mjs';
import { imageBody } from '../editor/imageNote.mjs';
import { openLine, openProbe, summarise } from '../editor/measure.mjs';

const [executable] = process.argv.slice(2);
const keys = Number(process.env.EDITOR_SHELL_KEYS ?? 60);
const password = 'editor-tus-parola-1';
const wait = { timeoutMs: 240000, intervalMs: 250 };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const startedAt = Date.now();
const progress = (step) => console.error(`editor_shell: ${((Date.now() - startedAt) / 1000).toFixed(0)} s: ${step}`);

// In the page: for an armed key, when the watched element first changed (or its text area took input) and the
// first animation frame after that.
const installProbe = `
  const pk = (window.__editorKey ??= { armed: null, keys: [] });
  const target = document.querySelector(arguments[0]);
  if (!target) return false;
  const seen = () => {
    const key = pk.armed;
    if (!key || key.domAt !== null) return;
    key.domAt = Date.now();
    requestAnimationFrame(() => {
      key.frameAt = Date.now();
      pk.keys.push(key);
      if (pk.armed === key) pk.armed = null;
    });
  };
  pk.observer?.disconnect();
  pk.observer = new MutationObserver(seen);
  pk.observer.observe(target, { subtree: true, childList: true, characterData: true });
  target.addEventListener('input', seen);
  return true;`;
const armKey = `window.__editorKey.armed = { id: arguments[0], domAt: null, frameAt: null }; return true;`;
const readKey = `return window.__editorKey.keys.find((k) => k.id === arguments[0]) ?? null;`;

// Puts the caret at the end of the paragraph `index` of the element (focused), scrolled into view. No mark is left
// on the paragraph: the editor would draw its own paragraph again without it.
const caretAt = `
  const p = document.querySelectorAll(arguments[0] + ' > p')[arguments[1]];
  p.scrollIntoView({ block: 'center' });
  const range = document.createRange();
  range.selectNodeContents(p);
  range.collapse(false);
  const selection = getSelection();
  selection.removeAllRanges();
  selection.addRange(range);
  return true;`;

class Typist {
  constructor(app) {
    this.app = app;
    this.count = 0;
    this.xdotool = spawn('xdotool', ['-'], { stdio: ['pipe', 'ignore', 'inherit'] });
  }

  close() {
    this.xdotool.stdin.end();
  }

  // One key, timed from just before xdotool is given it to its frame; null when it never showed. A key starts no
  // sooner than `gapMs` after the one before, as a user's keys come.
  async key(letter, gapMs) {
    const id = ++this.count;
    const from = Date.now();
    await this.app.execute(armKey, [id]);
    const sentAt = Date.now();
    this.xdotool.stdin.write(`key ${letter}\n`);
    // The first look comes late, so that no look waits in the page's queue ahead of the key.
    await sleep(Math.max(150, gapMs - (Date.now() - from)));
    const end = Date.now() + 10000;
    while (Date.now() < end) {
      const key = await this.app.execute(readKey, [id]);
      if (key) return key.frameAt - sentAt;
      await sleep(30);
    }
    return null;
  }

  // Letters and deletions by turns, so the text stays as it was.
  async keys(count, gapMs = 200) {
    const laps = [];
    let lost = 0;
    for (let i = 0; i < count; i++) {
      const lap = await this.key(i % 2 === 0 ? 'x' : 'BackSpace', gapMs);
      if (lap === null) lost++;
      else laps.push(lap);
    }
    return { laps, lost };
  }
}

async function withApp(label, notes, work) {
  progress(`${label}: starting`);
  const profile = await makeProfile();
  writeBackup(profile, storeText(notes));
  const app = await startApp({ profile, executable, timeoutMs: 60000 });
  const typist = new Typist(app);
  try {
    await app.waitFor(frontEndMounted, wait);
    await setMasterPassword(app, password, wait);
    await unlockWith(app, password, wait);
    await app.waitFor(`${shownNoteCount} === ${notes.length}`, wait);
    return await work(app, typist);
  } finally {
    typist.close();
    await app.stop();
    await profile.remove();
  }
}

const row = (id) => `.note-item[data-note-id="${id}"]`;

async function openNote(app, id, lastText) {
  await app.click(row(id));
  await app.waitFor(
    `document.querySelector('${row(id)}.active') !== null && document.querySelector('.ProseMirror')?.lastElementChild?.textContent === ${JSON.stringify(lastText)}`,
    wait,
  );
}

// Keys in the open note at the end of its paragraph `index`, then in a bare element added to the page.
async function keysInNote(app, typist, index, gapMs) {
  await app.click('.ProseMirror');
  await app.execute(caretAt, ['.ProseMirror', index]);
  await app.execute(installProbe, ['.ProseMirror']);
  await typist.keys(6, gapMs);
  return typist.keys(keys, gapMs);
}

async function keysInBare(app, typist, html) {
  await app.execute(`
    const bare = document.createElement(arguments[0] === null ? 'textarea' : 'div');
    bare.id = 'bench-bare';
    if (arguments[0] === null) {
      bare.style.cssText = 'position:fixed;left:8px;top:8px;width:300px;height:80px;z-index:99999';
    } else {
      bare.contentEditable = 'true';
      bare.innerHTML = arguments[0];
      bare.style.cssText = 'position:fixed;inset:0;overflow:auto;z-index:99999;background:#fff;color:#111;padding:16px;font:15px sans-serif';
    }
    document.body.appendChild(bare);
    return true;`, [html]);
  if (html === null) await app.click('#bench-bare');
  else {
    await app.click('#bench-bare');
    await app.execute(caretAt, ['#bench-bare', 1839]);
  }
  await app.execute(installProbe, ['#bench-bare']);
  await typist.keys(6);
  return typist.keys(keys);
}

const line = (r) => {
  const s = summarise(r.laps);
  return `median ${s.median.toFixed(0)} ms, p90 ${s.p90.toFixed(0)} ms (${s.count} keys${r.lost ? `, ${r.lost} never shown` : ''})`;
};
const out = [];
const report = (text) => {
  out.push(text);
  console.error(text);
};

// An editor key against a bare text area, at 1 note and at 5,000.
const plain = manyNotes(5000, 1600);
for (const count of [1, 5000]) {
  await withApp(`${count} notes`, plain.slice(0, count), async (app, typist) => {
    await app.click(row(noteId(0)));
    await app.waitFor(`(document.querySelector('.ProseMirror')?.textContent.length ?? 0) > 100`, wait);
    const editor = await keysInNote(app, typist, 0, 200);
    const bare = await keysInBare(app, typist, null);
    const gap = summarise(editor.laps).p90 - summarise(bare.laps).p90;
    report(`store of ${count} notes: key in the note ${line(editor)}; in a bare text area (baseline) ${line(bare)}; ` +
      `p90 ${gap.toFixed(0)} ms above the bare one (goal ≤ 5 ms)`);
  });
}

// The 2 M text note against a bare contenteditable holding the same paragraphs.
const longBody = longTextBody();
await withApp('the 2 M text note', [note(0, '<p>kısa not</p>'), note(1, longBody)], async (app, typist) => {
  const last = /<p>([^<]*)<\/p>$/.exec(longBody)[1];
  await openNote(app, noteId(1), last);
  const editor = await keysInNote(app, typist, 1839, 200);
  await openNote(app, noteId(0), 'kısa not');
  const bare = await keysInBare(app, typist, longBody);
  const ratio = summarise(editor.laps).median / summarise(bare.laps).median;
  report(`text note of ${longBody.length.toLocaleString('en')} characters: key ${line(editor)}; in a bare contenteditable ` +
    `with the same paragraphs (baseline) ${line(bare)}; ratio of medians ${ratio.toFixed(2)} (goal ≤ 1.2)`);
});

// The picture notes: keys 2 a second, and the openings.
const pictureNote = (i, chars) => note(i, imageBody(chars));
await withApp('the picture notes', [note(0, '<p>kısa not</p><p>SON</p>'), pictureNote(1, 200_000), pictureNote(2, 2_000_000)], async (app, typist) => {
  await app.execute(`window.__openNote = (id) => document.querySelector('.note-item[data-note-id="' + id + '"]').click(); return true;`);
  const opened = { plain: [], large: [] };
  const typed = { small: { laps: [], lost: 0 }, large: { laps: [], lost: 0 } };
  for (let round = 0; round < 3; round++) {
    for (const [id, into] of [[noteId(0), opened.plain], [noteId(2), opened.large]]) {
      await openNote(app, id === noteId(0) ? noteId(1) : noteId(0), 'SON');
      await sleep(500);
      await app.execute(`(function () { ${openProbe} }).apply(null, arguments)`, [id, 'SON']);
      into.push(await app.waitFor('window.__opened', { intervalMs: 50, timeoutMs: 60000 }));
    }
    for (const [id, into] of [[noteId(1), typed.small], [noteId(2), typed.large]]) {
      await openNote(app, id, 'SON');
      const r = await keysInNote(app, typist, 0, 500);
      into.laps.push(...r.laps);
      into.lost += r.lost;
    }
  }
  const ratio = summarise(typed.large.laps).median / summarise(typed.small.laps).median;
  report(`key 2 a second in the 200 K picture note (baseline) ${line(typed.small)}; in the 2 M one ${line(typed.large)}; ` +
    `ratio of medians ${ratio.toFixed(2)} (goal ≤ 1.2)`);
  report(openLine('shell', 'a plain note (baseline)', opened.plain));
  report(openLine('shell', 'the 2 M picture note', opened.large));
});

console.log(out.join('\n'));
