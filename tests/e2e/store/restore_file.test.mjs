// Restoring a whole-store file from the settings dialog in the real shell. The file was edited by hand: two notes
// share one id and three domains have ids that are no positive whole numbers. After the restore, editing one note
// and deleting one domain leaves every other record as the file had it; a note open and typed into right after
// the restore keeps the restored body; a vault entry the file sealed under an earlier app password opens with that
// password and is sealed again under the current one.
import assert from 'node:assert/strict';
import { webcrypto } from 'node:crypto';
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

function backup(notes, vault = []) {
  return {
    notes,
    folders: [],
    domains: [domain('5', 'bes.com'), domain('NaN', 'nan.com'), domain(1.5, 'kesir.com'), domain(2, 'iki.com')],
    finance: [],
    bookmarks: [],
    vault,
    work: [],
  };
}

// A vault password at rest as the app seals it: AES-GCM under a PBKDF2-SHA-256 key of 200,000 rounds from the app
// password, each part in Base64.
const base64 = (bytes) => Buffer.from(bytes).toString('base64');
async function vaultKey(appPassword, salt) {
  const base = await webcrypto.subtle.importKey('raw', new TextEncoder().encode(appPassword), 'PBKDF2', false, ['deriveKey']);
  return webcrypto.subtle.deriveKey(
    { name: 'PBKDF2', hash: 'SHA-256', salt: Buffer.from(salt, 'base64'), iterations: 200_000 },
    base,
    { name: 'AES-GCM', length: 256 },
    false,
    ['encrypt', 'decrypt'],
  );
}
async function sealed(plain, appPassword) {
  const salt = base64(webcrypto.getRandomValues(new Uint8Array(16)));
  const iv = webcrypto.getRandomValues(new Uint8Array(12));
  const ct = await webcrypto.subtle.encrypt({ name: 'AES-GCM', iv }, await vaultKey(appPassword, salt), new TextEncoder().encode(plain));
  return { ct: base64(new Uint8Array(ct)), iv: base64(iv), salt };
}
async function opened(stored, appPassword) {
  try {
    const key = await vaultKey(appPassword, stored.salt);
    const plain = await webcrypto.subtle.decrypt({ name: 'AES-GCM', iv: Buffer.from(stored.iv, 'base64') }, key, Buffer.from(stored.ct, 'base64'));
    return new TextDecoder().decode(plain);
  } catch {
    return null;
  }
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
  // OK is the question's default answer.
  pressKeys(await app.waitForDialog({ timeoutMs: 15000 }), 'Return');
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

test('a vault entry sealed under an earlier app password asks for it once, then is sealed under the current one', async () => {
  const entry = { id: 'v-eski', title: 'Sunucu', username: 'root', password: await sealed('Zx9!eski', 'onceki-parola'), url: '', note: '' };
  await restore('eski-kasa.json', backup([note('n-kasa', 'Kasa', '<p>kasa</p>')], [entry]));
  const window = app.nativeWindows()[0];
  await app.click('.rail .rail-btn[aria-label="Şifre Kasası"], .rail .rail-btn[aria-label="Password Vault"]');
  await app.waitFor(`document.querySelector('.section-lock .lock-input') !== null`, { timeoutMs: 30000 });
  await app.click('.section-lock .lock-input');
  typeText(window, password);
  pressKeys(window, 'Return');
  await app.waitFor(`document.querySelector('.vault-foreign-open') !== null`, { timeoutMs: 30000 });

  // A wrong password changes nothing; the earlier one opens the entry and seals it under the current password.
  for (const [typed, outcome] of [
    ['yanlis-parola', `document.querySelector('.vault-foreign-err') !== null`],
    ['onceki-parola', `document.querySelector('.vault-foreign-form, .vault-foreign') === null`],
  ]) {
    if (await app.execute(`return document.querySelector('.vault-foreign-form input') === null`)) await app.click('.vault-foreign-open');
    await app.waitFor(`document.activeElement === document.querySelector('.vault-foreign-form input')`);
    typeText(window, typed);
    pressKeys(window, 'Return');
    await app.waitFor(outcome, { timeoutMs: 30000 });
    if (typed === 'yanlis-parola') assert.deepEqual((await stored()).vault[0].password, entry.password);
  }
  const before = JSON.stringify(JSON.stringify(entry.password));
  await app.waitFor(`JSON.stringify(JSON.parse(${storedStoreText}).vault[0].password) !== ${before}`, { timeoutMs: 30000 });
  const resealed = (await stored()).vault[0].password;
  assert.equal(await opened(resealed, password), 'Zx9!eski');
  assert.equal(await opened(resealed, 'onceki-parola'), null);
});
