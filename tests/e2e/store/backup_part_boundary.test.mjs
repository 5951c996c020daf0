// A backup text longer than one part (65,536 characters), sent through the real shell, whose first part would end
// between the two halves of a surrogate pair: an emoji placed so that its first half is the part's last character.
// The shell refuses a part that ends in half a character, so the file must be written in parts that never split a
// pair, and read back byte for byte as the text the page sent.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { describe, test } from 'node:test';

import { makeProfile, pressKeys, setMasterPassword, typeText, unlockWith, waitUntil } from '../harness.mjs';
import { quitWithCtrlQ, startOnProfile } from '../relaunch.mjs';
import { backupPath, note, noteId, shownNoteCount, storeText, writeBackup } from './noteStore.mjs';

const password = 'sinir-parca-parola';
const wait = { timeoutMs: 60000 };
const partChars = 65536;
const emoji = '😀';

// A long note first (its body sets where the emoji lands), then the note with the emoji, then the note typed into.
const padBody = (length) => `<p>${'a'.repeat(length)}</p>`;
const records = (padLength) => [
  note(0, '<p>yazılan not</p>'),
  note(1, padBody(padLength)),
  note(2, `<p>${emoji} gülen yüz</p>`),
];

// Every part of the backup file the page hands to the shell, joined from the last first part on, and the shell's
// refusals of any of them.
const watchBackupParts = `
  if (!window.__backupParts) {
    const parts = (window.__backupParts = { text: '', refused: [] });
    const pending = new Set();
    window.addEventListener('velora-bridge-call', (event) => {
      const detail = String(event.detail);
      const call = JSON.parse(detail.slice(detail.indexOf(' ') + 1));
      if (call.cmd === 'plugin:fs|write_text_file' && call.args.path === 'data-backup.json.part') {
        pending.add(detail.slice(0, detail.indexOf(' ')));
        parts.text = call.args.append ? parts.text + call.args.data : call.args.data;
      }
    });
    // An answer's head ("<id> <r|e>") comes first, its body in the next event.
    let refusal = false;
    window.addEventListener('velora-bridge-reply', (event) => {
      const [id, kind] = String(event.detail).split(' ');
      refusal = pending.delete(id) && kind === 'e';
    });
    window.addEventListener('velora-bridge-reply-body', (event) => {
      if (refusal) parts.refused.push(String(event.detail));
      refusal = false;
    });
  }
  return true;`;

// Starts on a fresh profile whose backup file holds the records, types one letter into the first note, and gives
// the text the page then sent in parts and the file it left.
async function typeIntoFileStore(padLength) {
  const profile = await makeProfile();
  let app = null;
  try {
    writeBackup(profile, storeText(records(padLength)));
    app = await startOnProfile(profile);
    await app.execute(watchBackupParts);
    await setMasterPassword(app, password, wait);
    await unlockWith(app, password, wait);
    await app.waitFor(`${shownNoteCount} === 3`, wait);
    const row = `.note-item[data-note-id="${noteId(0)}"]`;
    await app.click(row);
    await app.waitFor(`document.querySelector('${row}.active') !== null`, wait);
    await app.click('.tiptap');
    pressKeys(app.nativeWindows()[0], 'ctrl+End');
    typeText(app.nativeWindows()[0], 'z');
    await app.waitFor(`document.querySelector('.tiptap').textContent.includes('yazılan notz')`, wait);
    // The write that holds the letter: until the file holds it too, or the shell refused a part of it.
    await app.waitFor(`window.__backupParts.text.includes('yazılan notz')`, wait);
    const inFile = () => fs.readFileSync(backupPath(profile)).includes(Buffer.from('yazılan notz'));
    await waitUntil(async () => inFile() || (await app.execute('return window.__backupParts.refused.length > 0')), { timeoutMs: 30000 })
      .catch(() => {});
    const { text: sent, refused } = await app.execute('return window.__backupParts');
    const written = fs.readFileSync(backupPath(profile));
    await quitWithCtrlQ(app);
    app = null;
    return { sent, refused, written };
  } finally {
    await app?.stop();
    await profile.remove();
  }
}

describe('a backup text with a surrogate pair on a part boundary', () => {
  test('reaches the file whole through the real shell', async () => {
    // Where the emoji lands for one length of the long note, in the text the page itself builds.
    const first = await typeIntoFileStore(70000);
    const at = first.sent.indexOf(emoji);
    assert.ok(at > partChars, `the emoji is at ${at}`);
    assert.ok(first.written.equals(Buffer.from(first.sent, 'utf8')), 'the file holds the text sent');

    // The long note shortened so that the emoji's first half is the first part's last character.
    const { sent, refused, written } = await typeIntoFileStore(70000 - (at - (partChars - 1)));
    assert.equal(sent.charCodeAt(partChars - 1), emoji.charCodeAt(0), 'the emoji starts on the last character of the first part');
    assert.deepEqual(refused, [], 'the shell took every part');
    assert.ok(written.equals(Buffer.from(sent, 'utf8')), `the file holds the text sent, byte for byte (${written.length} bytes against ${Buffer.byteLength(sent)})`);
  });
});
