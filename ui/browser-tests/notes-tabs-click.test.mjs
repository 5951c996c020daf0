// The tab bar when the tabs do not fit (at 900 × 620), and a click below a table that ends a note.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openApp } from './app.mjs';

const password = 'sekme-parola-1';
let app;
let page;
let shot;

before(async () => {
  app = await openApp();
  ({ page, shot } = app);
  await page.getByLabel('Yeni parola').fill(password);
  await page.getByLabel('Parola tekrar').fill(password);
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  const field = page.getByLabel('Parola', { exact: true });
  await field.fill(password);
  await field.press('Enter');
  await page.locator('.notes-layout').waitFor();
  await page.locator('.tiptap').waitFor();
});

after(() => app?.close());

// Where a tab lies against the visible part of the row, arrows' room left out.
const placeOf = (index) =>
  page.evaluate((i) => {
    const row = document.querySelector('.tab-row').getBoundingClientRect();
    const tab = document.querySelectorAll('.tab')[i].getBoundingClientRect();
    return { inView: tab.left >= row.left - 0.5 && tab.right <= row.right + 0.5, left: tab.left - row.left, right: row.right - tab.right };
  }, index);
const arrows = () => page.evaluate(() => ({ left: !!document.querySelector('.tab-more.left'), right: !!document.querySelector('.tab-more.right') }));

test('tabs beyond the edge are signalled and reachable, and the active tab is always in view', async () => {
  await page.setViewportSize({ width: 900, height: 620 });
  for (let i = 1; i <= 5; i++) {
    await page.keyboard.press('Control+n');
    await page.locator('.doc-title').waitFor();
    await page.keyboard.type(`Sunucu Erişim Bilgileri ${i}`);
  }
  const count = await page.locator('.tab').count();
  assert.equal(count, 6);
  // The newest tab is active and wholly in view; the older ones lie beyond the left edge.
  const last = await placeOf(count - 1);
  assert.ok(last.inView, `the active tab is in view (${JSON.stringify(last)})`);
  assert.deepEqual(await arrows(), { left: true, right: false });
  await shot('tabs-900-tr');

  // The left arrow brings the first tab in; opening it keeps it in view with a sign that more lie to the right.
  for (let i = 0; i < 10 && !(await placeOf(0)).inView; i++) {
    await page.locator('.tab-more.left').click();
    await page.waitForTimeout(400);
  }
  await page.locator('.tab').first().click({ position: { x: 20, y: 10 } });
  await page.waitForFunction(() => document.querySelector('.tab-more.right') !== null);
  assert.ok((await placeOf(0)).inView);
  assert.deepEqual(await arrows(), { left: false, right: true });

  // A note opened from the list whose tab lies beyond the right edge is scrolled in.
  await page.locator('.note-item', { hasText: 'Sunucu Erişim Bilgileri 5' }).click();
  await page.waitForFunction(() => {
    const row = document.querySelector('.tab-row').getBoundingClientRect();
    const tab = document.querySelector('.tab.active').getBoundingClientRect();
    return tab.right <= row.right + 0.5 && tab.left >= row.left - 0.5;
  });

  await page.setViewportSize({ width: 1280, height: 800 });
  await shot('tabs-default-tr');
});

test('a click well below a table that ends the note puts the cursor in a paragraph after it', async () => {
  await page.keyboard.press('Control+n');
  await page.locator('.doc-title').waitFor();
  await page.keyboard.type('Tablolu not');
  await page.keyboard.press('Enter');
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/html', '<table><tbody><tr><td><p>a</p></td><td><p>b</p></td></tr><tr><td><p>c</p></td><td><p>d</p></td></tr></tbody></table>');
    document.querySelector('.tiptap').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  const table = page.locator('.tiptap table');
  await table.waitFor();
  // Below the body itself, in the column's empty space under it.
  await page.setViewportSize({ width: 1280, height: 800 });
  const box = await table.boundingBox();
  const body = await page.locator('.tiptap').boundingBox();
  const editor = await page.locator('.editor').boundingBox();
  const y = body.y + body.height + 40;
  assert.ok(y < editor.y + editor.height - 5, 'the column has room below the body');
  await page.mouse.click(box.x + box.width / 2, y);
  await page.keyboard.type('sonra');
  const blocks = await page.evaluate(() => [...document.querySelector('.tiptap').children].map((el) => [el.localName, el.textContent]));
  assert.deepEqual(blocks.at(-1), ['p', 'sonra'], JSON.stringify(blocks));
  assert.equal(await table.textContent(), 'abcd');
});
