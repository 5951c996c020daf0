// The note editor on the notes screen in Chromium against the built front end: every toolbar block, a link between
// notes, math, a table and images from a file on disk (chosen, dropped and pasted through the browser's own events),
// then a reload that must show it all as stored.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, test } from 'node:test';
import { join } from 'node:path';
import { openApp } from './app.mjs';
import { screenshotDir } from './harness.mjs';
import { storedStoreText } from '../../tests/e2e/storedText.mjs';

const password = 'editor-parola-1';
const fixture = join(import.meta.dirname, 'fixtures/red-square.png');
let app;

const noteRow = (page, title) => page.locator('.note-item', { has: page.locator('.ni-title', { hasText: title }) });

async function addNote(page, title, body) {
  await page.getByRole('button', { name: 'Yeni not' }).click();
  await page.locator('.doc-title').fill(title);
  await noteRow(page, title).waitFor();
  if (body) {
    await page.click('.tiptap');
    await page.keyboard.type(body);
  }
}

async function unlock(page, label = 'Parola') {
  const field = page.getByLabel(label, { exact: true });
  await field.fill(password);
  await field.press('Enter');
  await page.locator('.notes-layout').waitFor();
}

// Reloads in `lang`, unlocks the window and opens the note titled `title`.
async function reopen(page, { lang = 'tr', title = 'Main' } = {}) {
  await page.evaluate((l) => localStorage.setItem('velora:lang', l), lang);
  await page.reload();
  await unlock(page, lang === 'tr' ? 'Parola' : 'Password');
  await noteRow(page, title).click();
  await page.waitForFunction((t) => document.querySelector('.doc-title')?.value === t, title);
  await page.waitForSelector('.tiptap');
}

before(async () => {
  app = await openApp();
  const { page } = app;
  await page.getByLabel('Yeni parola').fill(password);
  await page.getByLabel('Parola tekrar').fill(password);
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  await unlock(page);
  await addNote(page, 'Target', 'target body');
  await page.waitForFunction(`JSON.parse(${storedStoreText}).notes.some((n) => n.body === '<p>target body</p>')`);
  await addNote(page, 'Main');
});
after(async () => app?.close());

// What the body shows, element by element: the same before and after a reload.
const shownBlocks = (page) =>
  page.evaluate(() => {
    const body = document.querySelector('.tiptap');
    const selectors = ['h1', 'h2', 'strong', 'em', 'u', 's', 'span[style*="font-size: 24px"]', 'ul[data-type="taskList"] li',
      'ul:not([data-type]) li', 'ol li', 'blockquote', 'pre code', '.katex', '.wikilink-inline', '.callout[data-callout="info"]',
      'hr', 'table tr', 'table th', 'img[src^="data:image/png;base64,"]'];
    return Object.fromEntries(selectors.map((s) => [s, body.querySelectorAll(s).length]));
  });

const storedBody = (page, title) =>
  page.evaluate(`JSON.parse(${storedStoreText}).notes.find((n) => n.title === ${JSON.stringify(title)}).body`);

async function toolbar(page, label) {
  await page.click(`.editor-toolbar [aria-label="${label}"]`);
}

// The table tools stand in the row when it has room for them, else behind their menu button.
async function tableTool(page, text) {
  if ((await page.locator('.table-tools').count()) > 0) {
    await page.click(`.table-tools button:has-text("${text}")`);
    return;
  }
  await toolbar(page, 'Tablo araçları');
  await page.click(`.table-menu button:has-text("${text}")`);
}

async function blockMenu(page, text) {
  await toolbar(page, 'Blok ekle');
  await page.click(`.block-menu button:has-text("${text}")`);
}

// Puts copies of the PNG into a DataTransfer inside the page and sends it to the body as a drop or a paste event.
async function sendImages(page, kind, bytes, count) {
  await page.evaluate(
    ({ kind, data, count }) => {
      const transfer = new DataTransfer();
      for (let i = 0; i < count; i++) transfer.items.add(new File([new Uint8Array(data)], `${kind}${i}.png`, { type: 'image/png' }));
      const body = document.querySelector('.tiptap');
      const box = body.getBoundingClientRect();
      const event =
        kind === 'drop'
          ? new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true, clientX: box.left + 5, clientY: box.top + 5 })
          : new ClipboardEvent('paste', { clipboardData: transfer, bubbles: true, cancelable: true });
      body.dispatchEvent(event);
    },
    { kind, data: [...bytes], count },
  );
}

test('a note written with every block survives a reload as stored', async () => {
  const { page } = app;
  const png = await readFile(fixture);
  const dataUrl = `data:image/png;base64,${png.toString('base64')}`;
  await page.click('.tiptap');
  const type = (text) => page.keyboard.type(text);

  await type('Plain ');
  for (const [label, word] of [['Kalın', 'bold'], ['İtalik', 'italic'], ['Altı çizili', 'under'], ['Üstü çizili', 'struck']]) {
    await toolbar(page, label);
    await type(word);
    await toolbar(page, label);
    await type(' ');
  }
  await toolbar(page, 'Yazı boyutu');
  await page.click('.size-menu button:has-text("24px")');
  await type('large');
  await page.keyboard.press('Enter');
  await toolbar(page, 'Başlık 1');
  await type('Heading one');
  await page.keyboard.press('Enter');
  await toolbar(page, 'Başlık 2');
  await type('Heading two');
  await page.keyboard.press('Enter');
  for (const [label, word] of [['Onay listesi', 'task'], ['Madde listesi', 'bullet'], ['Numaralı liste', 'numbered'], ['Alıntı', 'quoted']]) {
    await toolbar(page, label);
    await type(word);
    await page.keyboard.press('Enter');
    await toolbar(page, label);
  }
  await type('Math $$E=mc^2$$ and see ');
  await toolbar(page, 'İlişkili not ekle');
  await page.fill('.link-search', 'targ');
  await page.keyboard.press('Enter');
  // The editor takes the focus back on the next frame.
  await page.waitForFunction(() => document.activeElement?.classList.contains('tiptap'));
  await page.keyboard.press('Enter');
  await toolbar(page, 'Kod bloğu');
  await type('let x = 1;');
  await page.keyboard.press('ArrowDown');
  await blockMenu(page, 'Bilgi');
  await type('info box');
  await page.keyboard.press('ArrowDown');
  await blockMenu(page, 'Yatay çizgi');
  await toolbar(page, 'Tablo');
  await type('Head');
  await page.keyboard.press('Tab');
  await type('second');
  await tableTool(page, '+ Satır');
  await page.keyboard.press('Control+End');

  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), blockMenu(page, 'Görsel')]);
  await chooser.setFiles(fixture);
  await page.waitForFunction(() => document.querySelectorAll('.tiptap img').length === 1);
  await sendImages(page, 'drop', png, 2);
  await page.waitForFunction(() => document.querySelectorAll('.tiptap img').length === 3);
  await sendImages(page, 'paste', png, 1);
  await page.waitForFunction(() => document.querySelectorAll('.tiptap img').length === 4);

  const before = await shownBlocks(page);
  const body = await storedBody(page, 'Main');
  for (const piece of [
    '<p>Plain <strong>bold</strong> <em>italic</em> <u>under</u> <s>struck</s> <span style="font-size: 24px">large</span></p>',
    '<h1>Heading one</h1><h2>Heading two</h2>',
    '<ul data-type="taskList"><li data-checked="false" data-type="taskItem">',
    '<ul><li><p>bullet</p></li></ul><ol><li><p>numbered</p></li></ol><blockquote><p>quoted</p></blockquote>',
    '<span data-latex="E=mc^2" data-type="inline-math"></span> and see [[Target]]',
    '<pre><code>let x = 1;</code></pre>',
    '<div data-callout="info" class="callout"><p>info box</p></div><hr>',
    '<tr><th><p>Head</p></th><th><p>second</p></th><th><p></p></th></tr>',
  ]) {
    assert.ok(body.includes(piece), `stored body lacks ${piece}\n${body}`);
  }
  assert.equal(body.split(`<img src="${dataUrl}">`).length - 1, 4);
  assert.equal(body.split('<tr>').length - 1, 4);

  await reopen(page);
  await page.waitForSelector('.tiptap .katex');
  assert.equal(await storedBody(page, 'Main'), body, 'opening the note must not store it again');
  assert.deepEqual(await shownBlocks(page), before);
  assert.equal(before['img[src^="data:image/png;base64,"]'], 4);
  assert.equal(before['table tr'], 4);
  assert.equal(await page.locator('.tiptap .katex-mathml annotation').textContent(), 'E=mc^2');

  await page.click('.tiptap .wikilink-inline[data-wl="Target"]');
  await page.waitForFunction(() => document.querySelector('.doc-title')?.value === 'Target');
  assert.equal(await page.locator('.tiptap').textContent(), 'target body');
  assert.deepEqual(app.errors, []);
});

test('menus, panel and find bar in both languages, at the default and the smallest window', async () => {
  const { page } = app;
  for (const lang of ['tr', 'en']) {
    for (const [size, viewport] of [['default', { width: 1280, height: 800 }], ['min', { width: 900, height: 620 }]]) {
      await page.setViewportSize(viewport);
      await reopen(page, { lang });
      const name = `editor-${lang}-${size}`;
      await toolbar(page, lang === 'tr' ? 'İlişkili notlar' : 'Linked notes');
      await toolbar(page, lang === 'tr' ? 'Blok ekle' : 'Add block');
      await page.waitForSelector('.block-menu');
      await page.screenshot({ path: join(screenshotDir, `${name}-block.png`) });
      await page.click('.block-backdrop', { position: { x: 5, y: 5 } });
      await toolbar(page, lang === 'tr' ? 'Yazı boyutu' : 'Font size');
      await page.screenshot({ path: join(screenshotDir, `${name}-size.png`) });
      await page.click('.block-backdrop', { position: { x: 5, y: 5 } });
      await toolbar(page, lang === 'tr' ? 'İlişkili not ekle' : 'Add linked note');
      await page.screenshot({ path: join(screenshotDir, `${name}-picker.png`) });
      await page.click('.block-backdrop', { position: { x: 5, y: 5 } });
      await page.click('.tiptap table th');
      await page.keyboard.press('Control+f');
      await page.keyboard.type('SECOND');
      await page.keyboard.press('Enter');
      await page.waitForSelector('.bubble', { state: 'visible' });
      await page.screenshot({ path: join(screenshotDir, `${name}-find.png`) });
      // One row of 44 px with the table tools in it or in their menu.
      assert.equal(await page.locator('.editor-toolbar').evaluate((bar) => bar.getBoundingClientRect().height), 44);
      if ((await page.locator('.table-tools').count()) === 0) {
        await toolbar(page, lang === 'tr' ? 'Tablo araçları' : 'Table tools');
        assert.equal(await page.locator('.table-menu .block-item').count(), 5);
        await page.screenshot({ path: join(screenshotDir, `${name}-table-menu.png`) });
        await page.click('.block-backdrop', { position: { x: 5, y: 5 } });
      } else {
        assert.equal(await page.locator('.table-tools button').count(), 5);
      }
    }
  }
  assert.deepEqual(app.errors, []);
});

test('the link picker opens with its field focused and Escape closes it', async () => {
  const { page } = app;
  await reopen(page);
  await page.click('.tiptap');
  await toolbar(page, 'İlişkili not ekle');
  await page.waitForFunction(() => document.activeElement?.classList.contains('link-search'));
  await page.keyboard.press('Escape');
  assert.equal(await page.locator('.link-menu').count(), 0);
});

test('a picture typed by its shortcut at the end of a note keeps the text typed after it', async () => {
  const { page } = app;
  await reopen(page);
  const tiny = `data:image/png;base64,${(await readFile(fixture)).toString('base64')}`;
  const addresses = [['a web address', 'https://example.com/r.png'], ['a data URL', tiny]];
  for (const [what, address] of addresses) {
    const title = `Shortcut ${what}`;
    await addNote(page, title, 'önce ');
    await page.keyboard.press('Control+End');
    await page.keyboard.type(`![uzak](${address})`);
    await page.locator(`.tiptap img[src="${address}"]`).waitFor();
    await page.keyboard.type(' devam');
    await page.waitForFunction(`(() => {
      const note = JSON.parse(${storedStoreText}).notes.find((n) => n.title === ${JSON.stringify(title)});
      return note !== undefined && note.body.includes('devam') && note.body.includes('<img');
    })()`);
    const body = await storedBody(page, title);
    assert.match(body, /<p>önce\s*<\/p><img [^>]*alt="uzak"[^>]*><p>\s?devam<\/p>/, what);
  }
});
