// The stopwatch and the work calendar in Chromium against the built front end: a run that survives a reload, its
// saved entry in the calendar, and the two views at the default and the smallest window size in both languages.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openApp } from './app.mjs';
import { storedStoreText } from '../../tests/e2e/storedText.mjs';

const password = 'mesai-parola-1';
let app;
let page;
let errors;
let shot;

before(async () => {
  app = await openApp();
  ({ page, errors, shot } = app);
  await page.getByLabel('Yeni parola').fill(password);
  await page.getByLabel('Parola tekrar').fill(password);
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  await unlock();
});

after(() => app?.close());

async function unlock() {
  const field = page.getByLabel(/^(Parola|Password)$/);
  await field.fill(password);
  await field.press('Enter');
  await page.locator('.rail').waitFor();
}

const timerButton = () => page.locator('.tb-timer');
const clockSeconds = async () => {
  const [h, m, s] = (await page.locator('.tm-clock').textContent()).split(':').map(Number);
  return h * 3600 + m * 60 + s;
};

test('the stopwatch keeps running through a reload, and its saved entry shows in the calendar', async () => {
  await page.keyboard.press('Control+t');
  await page.locator('.timer-box').waitFor();
  await page.getByRole('button', { name: 'Başlat', exact: true }).click();
  await page.getByPlaceholder('Ne üzerinde çalışıyorsun? (opsiyonel)').fill('Logo taslağı');
  await page.waitForFunction(() => document.querySelector('.tm-clock')?.textContent >= '00:00:02');
  await page.getByRole('button', { name: 'Kapat', exact: true }).click();
  await page.locator('.tb-timer.running .tb-timer-val').waitFor();

  await page.reload();
  await unlock();
  // Still running after the reload, and still counting from the first start.
  await page.locator('.tb-timer.running').waitFor();
  await page.waitForFunction(() => document.querySelector('.tb-timer-val')?.textContent >= '00:00:03');
  await timerButton().click();
  assert.equal(await page.getByPlaceholder('Ne üzerinde çalışıyorsun? (opsiyonel)').inputValue(), 'Logo taslağı');
  const before = await clockSeconds();
  await page.waitForFunction((s) => {
    const [h, m, sec] = document.querySelector('.tm-clock').textContent.split(':').map(Number);
    return h * 3600 + m * 60 + sec > s;
  }, before);

  await page.getByRole('button', { name: 'Bitir ve kaydet' }).click();
  const row = page.locator('.tm-list .tm-row', { hasText: 'Logo taslağı' });
  await row.waitFor();
  const saved = JSON.parse(await page.evaluate(storedStoreText)).work;
  assert.equal(saved.length, 1);
  assert.ok(saved[0].seconds >= 4, `saved ${saved[0].seconds} s`);
  await page.locator('.tb-timer:not(.running):not(.paused)').waitFor();

  await page.getByRole('button', { name: /Tüm mesai kayıtları/ }).click();
  await page.locator('.sec-head .h', { hasText: 'Mesai' }).waitFor();
  const today = page.locator('.cal-cell.today');
  assert.match(await today.getAttribute('aria-label'), /^\d+ · \d+sn$/);
  await today.click();
  await page.locator('.day-ev', { hasText: 'Logo taslağı' }).waitFor();
  await page.getByRole('button', { name: 'Kapat', exact: true }).click();
  assert.deepEqual(errors, []);
});

test('the stopwatch dialog and the work screen at the default and the smallest size, in both languages', async () => {
  // A second saved day and a running stopwatch give the views something to show.
  await page.locator('.cal-cell:not(.out)').first().click();
  await page.getByLabel('Saat').fill('3');
  await page.getByLabel('Dakika').fill('20');
  await page.getByLabel('Açıklama').fill('Müşteri toplantısı');
  await page.getByLabel('Açıklama').press('Enter');
  await page.locator('.day-ev', { hasText: 'Müşteri toplantısı' }).waitFor();
  await page.getByRole('button', { name: 'Kapat', exact: true }).click();
  await page.keyboard.press('Control+t');
  await page.getByRole('button', { name: 'Başlat', exact: true }).click();

  for (const lang of ['tr', 'en']) {
    if (lang === 'en') {
      await page.evaluate(() => localStorage.setItem('velora:lang', 'en'));
      await page.reload();
      await unlock();
      await page.locator('.rail').getByRole('button', { name: 'Work' }).click();
      await page.keyboard.press('Control+t');
    }
    for (const [width, height] of [
      [1280, 800],
      [900, 620],
    ]) {
      await page.setViewportSize({ width, height });
      await page.locator('.timer-box .tm-clock.running').waitFor();
      await shot(`work-timer-${lang}-${width}x${height}`);
      const dialogBox = await page.locator('.timer-box').boundingBox();
      assert.ok(dialogBox.y >= 0 && dialogBox.y + dialogBox.height <= height, `the dialog fits in ${width}×${height}`);
      await page.keyboard.press('Control+t');
      await page.locator('.timer-box').waitFor({ state: 'detached' });
      await shot(`work-screen-${lang}-${width}x${height}`);
      const grid = await page.locator('.cal-body').boundingBox();
      assert.ok(grid.width > 0 && grid.x + grid.width <= width, `the calendar fits across ${width}`);
      await page.keyboard.press('Control+t');
    }
  }
  assert.deepEqual(errors, []);
});
