// The tab bar when the tabs do not fit (at 900 × 620, in both languages), and a click below a table that ends a note.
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

// The row's scroll position once it has stood still for ten frames (the arrows scroll smoothly), with the arrows
// it should show there and the arrows it does show.
const rowAtRest = () =>
  page.evaluate(
    () =>
      new Promise((done) => {
        const el = document.querySelector('.tab-row');
        let last = el.scrollLeft;
        let still = 0;
        const tick = () => {
          if (el.scrollLeft === last) still++;
          else [last, still] = [el.scrollLeft, 0];
          if (still < 10) return requestAnimationFrame(tick);
          done({
            at: el.scrollLeft,
            due: { left: el.scrollLeft > 1, right: el.scrollLeft + el.clientWidth < el.scrollWidth - 1 },
            shown: { left: !!document.querySelector('.tab-more.left'), right: !!document.querySelector('.tab-more.right') },
          });
        };
        requestAnimationFrame(tick);
      }),
  );

// Presses or turns at the pointer's place, so the driver scrolls nothing into view itself, and waits until the row
// leaves `from` (a row that never moves fails here) and comes to rest.
async function moveRow(act, from) {
  await act();
  await page.waitForFunction((was) => document.querySelector('.tab-row').scrollLeft !== was, from, { timeout: 5000 });
  return rowAtRest();
}
const centre = async (selector) => {
  const box = await page.locator(selector).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
};
const pressArrow = (side) => async () => {
  const { x, y } = await centre(`.tab-more.${side}`);
  await page.mouse.click(x, y);
};
const turnWheel = (deltaY) => async () => {
  const { x, y } = await centre('.tab-row');
  await page.mouse.move(x, y);
  await page.mouse.wheel(0, deltaY);
};

const texts = {
  tr: { password: 'Parola', title: 'Sunucu Erişim Bilgileri' },
  en: { password: 'Password', title: 'Server Access Details' },
};

for (const lang of ['tr', 'en']) {
  test(`at 900 × 620 in ${lang}: the arrows and the wheel move the tab row, the arrows match it, the first tab is reached`, async () => {
    const { password: label, title } = texts[lang];
    await page.setViewportSize({ width: 900, height: 620 });
    await page.evaluate((l) => localStorage.setItem('velora:lang', l), lang);
    await page.reload();
    const field = page.getByLabel(label, { exact: true });
    await field.fill(password);
    await field.press('Enter');
    await page.locator('.notes-layout').waitFor();
    // A start has one tab open; five new notes make six, more than fit at this width.
    await page.locator('.tab').first().waitFor();
    const before = await page.locator('.tab').count();
    for (let i = 1; i <= 5; i++) {
      await page.keyboard.press('Control+n');
      await page.waitForFunction((n) => document.querySelectorAll('.tab').length === n, before + i);
      await page.locator('.doc-title').waitFor();
      await page.keyboard.type(`${title} ${i}`);
    }
    const count = await page.locator('.tab').count();
    assert.ok(count >= 6, `${count} tabs`);
    // The newest tab is active and wholly in view; the older ones lie beyond the left edge.
    const last = await placeOf(count - 1);
    assert.ok(last.inView, `the active tab is in view (${JSON.stringify(last)})`);
    let rest = await rowAtRest();
    assert.deepEqual(rest.shown, { left: true, right: false });
    await shot(`tabs-900-${lang}`);

    // The wheel moves the row both ways; each turn leaves the arrows matching where it stands.
    for (const deltaY of [-150, 150]) {
      const was = rest.at;
      rest = await moveRow(turnWheel(deltaY), was);
      assert.ok(deltaY < 0 ? rest.at < was : rest.at > was, `the wheel moved the row from ${was} to ${rest.at}`);
      assert.deepEqual(rest.shown, rest.due, `arrows at ${rest.at}`);
    }

    // The left arrow alone brings the row to its start, one step at a time.
    let presses = 0;
    while (rest.shown.left) {
      assert.ok(++presses <= 12, 'the left arrow reaches the first tab');
      const was = rest.at;
      rest = await moveRow(pressArrow('left'), was);
      assert.ok(rest.at < was, `the left arrow moved the row from ${was} to ${rest.at}`);
      assert.deepEqual(rest.shown, rest.due, `arrows at ${rest.at}`);
    }
    assert.equal(rest.at, 0);
    assert.ok((await placeOf(0)).inView, 'the first tab is in view');
    assert.deepEqual(rest.shown, { left: false, right: true });
    await shot(`tabs-900-${lang}-start`);

    // The right arrow moves it back, with the left arrow showing again.
    rest = await moveRow(pressArrow('right'), rest.at);
    assert.ok(rest.at > 0);
    assert.deepEqual(rest.shown, rest.due, `arrows at ${rest.at}`);
    assert.equal(rest.shown.left, true);

    // Opening the first tab keeps it in view with a sign that more lie to the right.
    await page.locator('.tab').first().click({ position: { x: 20, y: 10 } });
    await page.waitForFunction(() => document.querySelector('.tab-more.right') !== null);
    assert.ok((await placeOf(0)).inView);
    assert.deepEqual(await arrows(), { left: false, right: true });

    // A note opened from the list whose tab lies beyond the right edge is scrolled in.
    await page.locator('.note-item', { hasText: `${title} 5` }).click();
    await page.waitForFunction(() => {
      const row = document.querySelector('.tab-row').getBoundingClientRect();
      const tab = document.querySelector('.tab.active').getBoundingClientRect();
      return tab.right <= row.right + 0.5 && tab.left >= row.left - 0.5;
    });

    await page.setViewportSize({ width: 1280, height: 800 });
    await shot(`tabs-default-${lang}`);
  });
}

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
