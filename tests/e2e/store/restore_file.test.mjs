// Restoring a whole-store file from the settings dialog in the real shell. The file was edited by hand: two notes
// share one id and three domains have ids that are no positive whole numbers. After the restore, editing one note
// and deleting one domain leaves every other record as the file had it; a note open and typed into right after
// the restore keeps the restored body.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { frontEndMounted, makeProfile, pressKeys, setMasterPassword, startApp, typeText, unlockWith } from '../harness.mjs';
import { storedStoreText } from '../storedText.mjs';

const password = 'geri-yukle-parola';

let profile;
let app;
const stored = async () => JSON.parse(await app.execute(`return ${storedStoreText}`));

const note = (id, title, body) => ({
  id, title, body, tags: [], pinned: false, locked: false, enc: null, deleted: false, archived: false,
  reminder: null, color: null, folderId: null, updated: 1000,
});
const domain = (id, name) => ({
  id, name, registrar: null, domainOwner: 'bizde', domainPrice: 10, domainCurrency: 'USD', domainDate: '2027-01-01',
  hostingProvider: null, hostingOwner: 'yok', hostingPrice: 0, hostingCurrency: 'USD', hostingDate: null,
  mailProvider: null, mailOwner: 'yok', mailPrice: 0, mailCurrency: 'USD', mailDate: null, notes: '', whatsapp: '',
  nameservers: null, ip: null, panelUrl: null,
});

function backup(notes) {
  return {
    notes,
    folders: [],
    domains: [domain('5', 'bes.com'), domain('NaN', 'nan.com'), domain(1.5, 'kesir.com'), domain(2, 'iki.com')],
    finance: [],
    bookmarks: [],
    vault: [],
    work: [],
  };
}

// Restores the file through the dialog's own file field, answering the question with OK. The native file chooser
// is left out: the field gets the file as a pick would give it.
async function restore(name, data) {
  const file = path.join(profile.dir, name);
  fs.writeFileSync(file, JSON.stringify(data));
  await app.click('.rail-btn[aria-label="Settings"], .rail-btn[aria-label="Ayarlar"]');
  await app.waitFor(`document.querySelector('.settings-box')`);
  await app.click('.set-nav .set-tab:nth-child(3)');
  await app.waitFor(`document.querySelector('[data-testid="restore-picker"]')`);
  // The file as the chooser hands it over: the field's files set and its change sent, as after a pick.
  await app.execute(
    `const field = document.querySelector('[data-testid="restore-picker"]');
    const picked = new DataTransfer();
    picked.items.add(new File([arguments[0]], arguments[1], { type: 'application/json' }));
    field.files = picked.files;
    field.dispatchEvent(new Event('change', { bubbles: true }));`,
    [fs.readFileSync(file, 'utf8'), name],
  );
  // The question's focus starts on Cancel: Tab moves it to OK.
  pressKeys(await app.waitForDialog({ timeoutMs: 15000 }), 'Tab', 'Return');
  await app.waitFor(`document.querySelector('.settings-box') === null`);
}

const editorText = () => app.execute(`return document.querySelector('.tiptap')?.textContent ?? null`);

// Types at the end of the open note's body through the keyboard.
async function typeAtEnd(text) {
  await app.click('.tiptap');
  const window = app.nativeWindows()[0];
  pressKeys(window, 'ctrl+End');
  typeText(window, text);
}

before(async () => {
  profile = await makeProfile();
  app = await startApp({ profile });
  await app.waitFor(frontEndMounted);
  await setMasterPassword(app, password);
  await unlockWith(app, password);
  await app.waitFor(`document.querySelector('.tiptap') !== null`);
});

after(async () => {
  await app?.stop();
  await profile?.remove();
});

test('a file with a repeated note id and odd domain ids: editing one note and deleting one domain leaves the rest', async () => {
  await restore('tekrar.json', backup([note('n-ayni', 'Bir', '<p>birinci</p>'), note('n-ayni', 'İki', '<p>ikinci</p>'), note('n-uc', 'Üç', '<p>üçüncü</p>')]));
  await app.waitFor(`document.querySelector('.tiptap')?.textContent === 'birinci'`);
  let data = await stored();
  assert.deepEqual(data.notes.map((n) => [n.title, n.body]), [['Bir', '<p>birinci</p>'], ['İki', '<p>ikinci</p>'], ['Üç', '<p>üçüncü</p>']]);
  assert.equal(new Set(data.notes.map((n) => n.id)).size, 3, 'every note has an id of its own');
  assert.deepEqual(data.domains.map((d) => [d.id, d.name]), [[3, 'bes.com'], [4, 'nan.com'], [5, 'kesir.com'], [2, 'iki.com']]);

  await typeAtEnd(' ek');
  await app.waitFor(`document.querySelector('.tiptap')?.textContent === 'birinci ek'`);

  await app.click('.rail-btn[aria-label="Domain"]');
  const nanBox = `input[aria-label="Select nan.com"], input[aria-label="nan.com seç"]`;
  await app.waitFor(`document.querySelector('${nanBox}') !== null`);
  await app.click(nanBox);
  await app.waitFor(`/^1 /.test(document.querySelector('.bulk-count')?.textContent ?? '')`);
  await app.click('.bulk-bar .danger-btn');
  await app.waitFor(`document.querySelector('.modal-box .danger-btn') !== null`);
  await app.click('.modal-box .danger-btn');
  await app.waitFor(`document.querySelector('${nanBox}') === null`);

  data = await stored();
  assert.deepEqual(data.notes.map((n) => [n.title, n.body]), [['Bir', '<p>birinci ek</p>'], ['İki', '<p>ikinci</p>'], ['Üç', '<p>üçüncü</p>']]);
  assert.deepEqual(data.domains.map((d) => d.name), ['bes.com', 'kesir.com', 'iki.com']);
  assert.deepEqual(data.domains.map(({ id, ...rest }) => rest), backup([]).domains.filter((d) => d.name !== 'nan.com').map(({ id, ...rest }) => rest));
});

test('a note open and typed into before and right after a restore keeps the restored body', async () => {
  await app.click('.rail-btn[aria-label="Notes"], .rail-btn[aria-label="Notlar"]');
  await app.waitFor(`document.querySelector('.tiptap')?.textContent === 'birinci ek'`);
  await typeAtEnd(' eski');
  await app.waitFor(`document.querySelector('.tiptap')?.textContent === 'birinci ek eski'`);
  const [first] = (await stored()).notes;

  // The same id as the open note, with the body the file holds.
  await restore('ayni-not.json', backup([{ ...first, body: '<p>yedekteki</p>' }, note('n-diger', 'Diğer', '<p>diğer</p>')]));
  await app.waitFor(`document.querySelector('.tiptap')?.textContent === 'yedekteki'`);
  await typeAtEnd(' yeni');
  await app.waitFor(`document.querySelector('.tiptap')?.textContent === 'yedekteki yeni'`);
  const data = await stored();
  assert.deepEqual(data.notes.map((n) => [n.id, n.body]), [[first.id, '<p>yedekteki yeni</p>'], ['n-diger', '<p>diğer</p>']]);
  assert.equal(await editorText(), 'yedekteki yeni');
});
