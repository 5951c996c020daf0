// Stores as the backup file holds them, made by the test: plain notes of Turkish text (its letters take two bytes
// in UTF-8, and local storage counts every character as two), the first pinned so that it heads the note list.
// Also what the window tells of the store: the note count and the save status in the status bar.
import fs from 'node:fs';
import path from 'node:path';

const sentence = 'Müşteri görüşmesi: ödeme planı, sözleşme yenileme ve şubat ayı bütçesi konuşuldu. ';

export const noteId = (i) => `e2e-${i}`;

export function note(i, body, extra = {}) {
  return {
    id: noteId(i), title: `Görüşme ${i}`, body, tags: [], pinned: i === 0, locked: false, enc: null, deleted: false,
    archived: false, reminder: null, color: null, folderId: null, updated: 1_760_000_000_000 + i, ...extra,
  };
}

// `count` notes of about `bodyChars` characters each.
export function manyNotes(count, bodyChars) {
  const body = `<p>${sentence.repeat(Math.ceil(bodyChars / sentence.length)).slice(0, bodyChars)}</p>`;
  return Array.from({ length: count }, (_, i) => note(i, body));
}

export function storeText(notes) {
  return JSON.stringify({ notes, folders: [], domains: [], finance: [], bookmarks: [], vault: [], work: [] });
}

export const backupPath = (profile) => path.join(profile.appDataDir, 'data-backup.json');

// Puts the store in the profile's data folder as its backup file, the way the app keeps it.
export function writeBackup(profile, text) {
  fs.mkdirSync(profile.appDataDir, { recursive: true, mode: 0o700 });
  fs.writeFileSync(backupPath(profile), text, { mode: 0o600 });
}

// The count of notes the status bar shows, or null while it shows none.
export const shownNoteCount = `(() => {
  const bar = document.querySelector('.statusbar');
  const found = bar && /([\\d.,]+) (?:notes?|not)\\b/.exec(bar.innerText);
  return found ? Number(found[1].replace(/[.,]/g, '')) : null;
})()`;

// The save status as the status bar shows it, or null without a status bar.
export const saveStatusText = `(document.querySelector('.statusbar .sb-save')?.innerText.trim() ?? null)`;

// The status texts in both languages of the window.
export const statusTexts = {
  // A store too large for local storage is kept in the data folder alone, and says so.
  saved: ['Yerel · kayıtlı', 'Local · saved', 'Veri klasöründe kayıtlı', 'Saved in the data folder'],
  notSaved: ['Kaydedilemedi', 'Not saved'],
  cannotSave: ['Değişiklikler kaydedilemiyor', 'Changes cannot be saved'],
};
export const statusIs = (text, kind) => text !== null && statusTexts[kind].includes(text);

// Installs, once, a watch that notes every save status the window shows from now on in window.__saveTexts.
export const watchSaveStatus = `
  if (!window.__saveTexts) {
    const seen = (window.__saveTexts = []);
    const look = () => {
      const text = document.querySelector('.statusbar .sb-save')?.textContent.trim();
      if (text && seen[seen.length - 1] !== text) seen.push(text);
    };
    new MutationObserver(look).observe(document.documentElement, { subtree: true, childList: true, characterData: true });
    look();
  }
  return true;`;
