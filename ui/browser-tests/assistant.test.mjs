// The assistant bridge outside the desktop shell: the lazily loaded bridge service offers __veloraInbox, which
// imports hand-fed inbox files only while sharing is on, and the Claude tab's switch turns sharing on.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openApp } from './app.mjs';
import { storedStoreText } from '../../tests/e2e/storedText.mjs';

const password = 'parola-123';
let app;
let page;
let errors;

before(async () => {
  app = await openApp();
  ({ page, errors } = app);
  await page.getByLabel('Yeni parola').fill(password);
  await page.getByLabel('Parola tekrar').fill(password);
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  const field = page.getByLabel('Parola', { exact: true });
  await field.fill(password);
  await field.press('Enter');
  await page.locator('.rail').waitFor();
});

after(() => app?.close());

const feed = (files) => page.evaluate((f) => window.__veloraInbox(f), files);
const storedNotes = () => page.evaluate(`JSON.parse(${storedStoreText}).notes`);

test('hand-fed inbox files wait for sharing, then become notes through the real Markdown conversion', async () => {
  await page.waitForFunction(() => typeof window.__veloraInbox === 'function');
  const files = [{ name: 'claude-1-1.md', text: 'klasor: Müşteriler / Acme\nyeni-klasor: evet\n\n# Teklif\n\n- [ ] Tasarım\n**Toplam**' }];
  assert.deepEqual(await feed(files), { n: 0, failed: [], off: true });

  await page.locator('.rail').getByRole('button', { name: 'Ayarlar' }).click();
  await page.getByRole('tab', { name: 'Claude' }).click();
  await page.getByRole('button', { name: 'Paylaşımı aç' }).click();
  await page.getByText('Paylaşım açık').waitFor();
  // Outside the shell neither client answers: no status and no button.
  assert.equal(await page.locator('.claude-link .cl-status').count(), 0);
  await page.locator('.settings-box').getByRole('button', { name: 'Kapat', exact: true }).click();

  assert.deepEqual(await feed([...files, { name: 'claude-2-1.md', text: 'isaretle: Yok\n- a' }]), { n: 1, failed: ['claude-2-1.md'] });
  const note = (await storedNotes()).find((n) => n.title === 'Teklif');
  assert.equal(
    note.body,
    '<ul data-type="taskList"><li data-type="taskItem" data-checked="false"><p>Tasarım</p></li></ul><p><strong>Toplam</strong></p>',
  );
  // The same file again is not imported twice.
  assert.deepEqual(await feed(files), { n: 0, failed: [] });
  assert.deepEqual(errors, []);
});
