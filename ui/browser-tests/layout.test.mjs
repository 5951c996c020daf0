// The window at its smallest size (900 × 620) in Chromium, in both languages: the tables keep their amounts and row
// buttons in view without scrolling sideways, the note toolbar stays one row of 44 px with the cursor in a table,
// drop-down lists open inside the window, the title bar's search field and buttons keep apart, and today's day in
// the work calendar stays readable in every palette and both themes.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openApp } from './app.mjs';

const password = 'yerlesim-parola-1';
let app;
let page;

const today = new Date();
const day = (offset) => {
  const d = new Date(today.getFullYear(), today.getMonth(), today.getDate() + offset);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
};
// The same day as the table writes it, DD.MM.YYYY.
const shortDay = (offset) => day(offset).split('-').reverse().join('.');
const service = (owner, price, currency, date) => ({ owner, price, currency, date });
const domain = (id, name, registrar, [d, h, m], panelUrl = null) => ({
  id, name, registrar,
  domainOwner: d.owner, domainPrice: d.price, domainCurrency: d.currency, domainDate: d.date,
  hostingProvider: h.owner === 'yok' ? null : 'Hostinger International', hostingOwner: h.owner, hostingPrice: h.price,
  hostingCurrency: h.currency, hostingDate: h.date,
  mailProvider: m.owner === 'yok' ? null : 'Google Workspace', mailOwner: m.owner, mailPrice: m.price,
  mailCurrency: m.currency, mailDate: m.date,
  notes: '', whatsapp: '', nameservers: null, ip: null, panelUrl,
});
const note = (id, title, body) => ({
  id, title, body, tags: [], pinned: false, locked: false, enc: null, deleted: false, deletedAt: null, archived: false,
  reminder: null, color: null, folderId: null, updated: Date.now(), ext: 0,
});
// Long texts where users have them, and every service of one domain priced in another currency.
const records = {
  notes: [
    note('n-plan', 'Plan', '<p>Görüşme notları, [[Teklif]] ile.</p><table><tbody><tr><th><p>İş</p></th><th><p>Süre</p></th></tr>' +
      '<tr><td><p>Tasarım</p></td><td><p>2 hafta</p></td></tr></tbody></table><p>Sonraki adım: [[Teklif]] gönder.</p>'),
    note('n-offer', 'Teklif', '<p>Fiyat teklifi.</p>'),
  ],
  folders: [],
  domains: [
    domain(1, 'yildiz-insaat-muhendislik-danismanlik.com.tr', 'Natro Bilişim Hizmetleri ve Ticaret', [
      service('bizde', 12.5, 'USD', day(5)), service('bizde', 4500, 'TRY', day(20)), service('müşteride', 72, 'EUR', day(200)),
    ], 'https://hpanel.example.com'),
    domain(2, 'kahve.dev', null, [service('müşteride', 0, 'USD', day(-3)), service('yok', 0, 'USD', null), service('yok', 0, 'USD', null)]),
  ],
  finance: [
    { id: 'f-1', kind: 'income', amount: 1250000.75, currency: 'TRY', category: 'Danışmanlık',
      note: 'Kurumsal site, ikinci taksit ve ek sayfalar için yapılan ödemenin kalan kısmı', client: 'Yıldız İnşaat Mühendislik Danışmanlık A.Ş.', date: day(-1) },
    { id: 'f-2', kind: 'expense', amount: 49.99, currency: 'USD', category: 'Yazılım', note: 'Tasarım aracı yıllık lisans', client: '', date: day(-2) },
  ],
  bookmarks: [
    { id: 'b-1', title: 'Hostinger müşteri paneli — Yıldız İnşaat ana hesap, faturalar ve alan adları',
      url: 'https://hpanel.hostinger-musteri-paneli.example.com/websites/yildiz/dashboard', group: 'Müşteri panelleri ve hesaplar',
      note: 'Giriş bilgileri kasada; iki adımlı doğrulama kodu ajansın ortak telefonuna gelir' },
    { id: 'b-2', title: '', url: 'https://www.figma.com/files/recent', group: '', note: '' },
  ],
  vault: [],
  work: [{ id: 'w-1', date: day(0), start: Date.now() - 3600e3, seconds: 8 * 3600, note: 'Tasarım revizyonları' }],
};

async function unlock() {
  const field = page.locator('.lock-input').first();
  await field.fill(password);
  await field.press('Enter');
}

async function reopen(lang) {
  await page.evaluate((l) => localStorage.setItem('velora:lang', l), lang);
  await page.reload();
  await unlock();
  await page.locator('.rail').waitFor();
}

const railButton = (n) => page.locator('.rail .rail-btn').nth(n);

before(async () => {
  app = await openApp();
  ({ page } = app);
  await page.setViewportSize({ width: 900, height: 620 });
  await page.getByLabel('Yeni parola').fill(password);
  await page.getByLabel('Parola tekrar').fill(password);
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  await page.getByText('Devam etmek için parolanı gir').waitFor();
  await page.evaluate((data) => localStorage.setItem('velora:v1', JSON.stringify(data)), records);
  await reopen('tr');
  // Vault passwords are sealed by the screen itself, so its entries go in through the dialog.
  await railButton(5).click();
  await unlock();
  for (const [title, address, user] of [
    ['Hostinger — müşteri paneli (ana hesap, faturalar ve alan adları)', 'hpanel.hostinger.com', 'ayse.kaya@ornek-ajans.com.tr'],
    ['FTP', '', 'ftpuser'],
  ]) {
    await page.locator('.sec-head .pill-btn.primary').click();
    const fields = page.locator('.vault-dialog input');
    await fields.nth(0).fill(title);
    await fields.nth(1).fill(address);
    await fields.nth(2).fill(user);
    await fields.nth(3).fill('Zx9!qL2#vB7$mN4@tR8&');
    await page.locator('.vault-dialog .pill-btn.primary').click();
    await page.locator('.vault-dialog').waitFor({ state: 'detached' });
  }
});

after(() => app?.close());

// The elements of `selectors` inside the screen's table area that do not lie wholly in its visible part, and
// whether the area scrolls sideways.
const tableView = (selectors) =>
  page.evaluate((wanted) => {
    const view = document.querySelector('.table-scroll');
    const frame = view.getBoundingClientRect();
    const left = frame.left + view.clientLeft;
    const right = left + view.clientWidth;
    const outside = [...view.querySelectorAll(wanted.join(', '))]
      .filter((element) => {
        const box = element.getBoundingClientRect();
        return box.left < left - 0.5 || box.right > right + 0.5;
      })
      .map((element) => element.className || element.tagName);
    return { sideways: view.scrollWidth > view.clientWidth, outside, count: view.querySelectorAll(wanted.join(', ')).length };
  }, selectors);

for (const lang of ['tr', 'en']) {
  describe(`at 900 × 620 in ${lang === 'tr' ? 'Turkish' : 'English'}`, () => {
    before(() => reopen(lang));

    test('income and expense rows keep their amount and delete button in view', async () => {
      await railButton(2).click();
      await unlock();
      await page.locator('.fin-table').waitFor();
      const view = await tableView(['.fin-amount', '.row-del']);
      assert.equal(view.count, 4);
      assert.deepEqual(view.outside, []);
      assert.equal(view.sideways, false);
      await app.shot(`layout-finance-${lang}-900`);
    });

    test('bookmark rows keep their open and delete buttons in view', async () => {
      await railButton(4).click();
      await page.locator('.links-table').waitFor();
      const view = await tableView(['.row-open', '.row-del']);
      assert.equal(view.count, 4);
      assert.deepEqual(view.outside, []);
      assert.equal(view.sideways, false);
      await app.shot(`layout-links-${lang}-900`);
    });

    test('vault rows keep their four buttons in view', async () => {
      await railButton(5).click();
      await unlock();
      await page.locator('.vault-table').waitFor();
      const view = await tableView(['.vault-table tbody button']);
      assert.equal(view.count, 7);
      assert.deepEqual(view.outside, []);
      assert.equal(view.sideways, false);
    });

    test('domain rows keep selection, panel link, total and owner in view, folding the services at the smallest width', async () => {
      await railButton(1).click();
      await page.locator('.domains-screen tbody tr').first().waitFor();
      const inView = ['.sel-box', '.dom-panel', '.price.total', 'tbody td:last-child .chip', 'th'];
      const headings = () => page.locator('.domain-table thead').textContent();
      const small = await tableView(inView);
      // The select-all box and one per row, one panel link, two totals, two owners, and the headings of the
      // selection, the name, three folded services, the total and the owner.
      assert.equal(small.count, 3 + 1 + 2 + 2 + 7);
      assert.deepEqual(small.outside, []);
      assert.equal(small.sideways, false);
      // Every heading of the thirteen columns is still there.
      const words = lang === 'tr'
        ? ['Domain', 'Kuruluş', 'D. Ücret', 'Domain Tarihi', 'Hosting', 'H. Ücret', 'Hosting Tarihi', 'Mail', 'M. Ücret', 'Mail Tarihi', 'Toplam', 'Sahip']
        : ['Domain', 'Provider', 'D. Fee', 'Domain date', 'Hosting', 'H. Fee', 'Hosting date', 'Mail', 'M. Fee', 'Mail date', 'Total', 'Owner'];
      const shown = (await headings()).toLowerCase();
      assert.deepEqual(words.filter((word) => !shown.includes(word.toLowerCase())), []);
      // Each folded cell holds its service's provider (or the owner's chip), its fee and its date.
      const cells = await page.locator('.domain-table.folded tbody tr').evaluateAll((rows) =>
        rows.map((row) =>
          [...row.querySelectorAll('td.svc-cell')].map((cell) => [
            cell.querySelector('.svc-prov')?.textContent,
            cell.querySelector('.svc-line > :last-child')?.textContent,
            (cell.querySelector('.date-cell .d') ?? cell.querySelector(':scope > :last-child'))?.textContent,
          ]),
        ),
      );
      const client = lang === 'tr' ? 'Müşteride' : 'Client';
      assert.deepEqual(cells, [
        [[client, '—', shortDay(-3)], ['—', '—', '—'], ['—', '—', '—']],
        [
          ['Natro Bilişim Hizmetleri ve Ticaret', '$12.5', shortDay(5)],
          ['Hostinger International', '₺4500', shortDay(20)],
          ['Google Workspace', '€72', shortDay(200)],
        ],
      ]);
      await app.shot(`layout-domains-${lang}-900`);

      // Wide enough for the thirteen columns, and narrow again.
      await page.setViewportSize({ width: 1280, height: 820 });
      await page.locator('.domain-table:not(.folded)').waitFor();
      const wide = await tableView(inView);
      assert.equal(wide.count, 3 + 1 + 2 + 2 + 13);
      assert.deepEqual(wide.outside, []);
      assert.equal(wide.sideways, false);
      await app.shot(`layout-domains-${lang}-1280`);
      await page.setViewportSize({ width: 900, height: 620 });
      await page.locator('.domain-table.folded').waitFor();
      assert.deepEqual((await tableView(inView)).outside, []);
    });

    test('a currency list at the bottom of the domain dialog opens inside the window, above its field', async () => {
      await page.locator('.domains-screen tbody tr', { hasText: 'yildiz' }).locator('td.dom-cell').click();
      await page.locator('.domain-form').waitFor();
      // The hosting currency field brought to the bottom edge of the scrolling form body.
      const trigger = page.locator('.domain-form .nselect-trigger').nth(1);
      await trigger.evaluate((field) => {
        const body = field.closest('.form-scroll');
        body.scrollTop += field.getBoundingClientRect().bottom - body.getBoundingClientRect().bottom;
      });
      await trigger.click();
      const placed = await page.evaluate(() => {
        const menu = document.querySelector('.nselect-menu').getBoundingClientRect();
        const field = document.querySelector('.nselect-trigger.open').getBoundingClientRect();
        // Each option must be what the window shows at its centre: nothing clips or covers it.
        const reachable = [...document.querySelectorAll('.nselect-item')].map((item) => {
          const box = item.getBoundingClientRect();
          return document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2)?.closest('.nselect-item') === item;
        });
        return { inside: menu.top >= 0 && menu.bottom <= innerHeight, above: menu.bottom <= field.top, reachable };
      });
      assert.deepEqual(placed, { inside: true, above: true, reachable: [true, true, true] });
      await page.getByRole('option', { name: 'EUR (€)' }).click();
      assert.match(await trigger.textContent(), /EUR/);
      await app.shot(`layout-domain-form-${lang}-900`);
      await page.locator('.domain-form .modal-x').click();
    });

    // Lines an element's text takes: its text's boxes, grouped by how far apart their tops lie.
    const linesOf = (selector) =>
      page.locator(selector).evaluateAll((elements) =>
        elements.map((element) => {
          const range = document.createRange();
          range.selectNodeContents(element);
          const tops = [...range.getClientRects()].filter((r) => r.width > 0).map((r) => r.top).sort((a, b) => a - b);
          const apart = parseFloat(getComputedStyle(element).fontSize) * 0.6;
          return tops.filter((top, i) => i === 0 || top - tops[i - 1] > apart).length;
        }),
      );

    for (const [width, height] of [[1180, 780], [900, 620]]) {
      test(`at ${width} × ${height} the domain header keeps its totals on two lines and its buttons in one row`, async () => {
        await page.setViewportSize({ width, height });
        await railButton(1).click();
        await page.locator('.domains-screen tbody tr').first().waitFor();
        assert.deepEqual(await linesOf('.domains-screen .sec-head .sub'), [1, 1]);
        const head = await page.locator('.domains-screen .sec-head').evaluate((header) => {
          const box = header.getBoundingClientRect();
          const buttons = [...header.querySelectorAll('.pill-btn')].map((button) => button.getBoundingClientRect());
          return {
            rows: new Set(buttons.map((button) => Math.round(button.top))).size,
            inside: buttons.every((button) => button.left >= box.left && button.right <= box.right),
            texts: [...header.querySelectorAll('.sub')].map((line) => line.textContent),
          };
        });
        assert.deepEqual([head.rows, head.inside], [1, true]);
        // The whole totals are there, not cut short.
        const total = '$12.5 + ₺4500 + €72';
        assert.ok(head.texts[0].includes(total) && head.texts[1].includes('$12.5 + ₺4500') && head.texts[1].includes('€72'), head.texts.join(' | '));
        await app.shot(`layout-domain-head-${lang}-${width}`);
        await page.setViewportSize({ width: 900, height: 620 });
      });

      test(`at ${width} × ${height} each finance card keeps its total on one line, with rates and without`, async () => {
        await page.setViewportSize({ width, height });
        // Without rates the net card holds both currencies, ₺1.250.000,75 · $-49,99, at full size.
        for (const [mode, lines] of [['success', 4], ['error', 3]]) {
          app.rates.setMode(mode);
          await page.evaluate(() => localStorage.removeItem('velora:fx'));
          await railButton(1).click();
          await railButton(2).click();
          await unlock();
          await page.locator(mode === 'success' ? '.fx-rate:not(.off)' : '.fx-rate.off').waitFor();
          assert.deepEqual(await linesOf('.fin-cards .fc-val, .fin-cards .fc-sub'), Array(lines).fill(1), mode);
          const cards = await page.locator('.fin-cards').evaluate((row) => {
            const box = row.getBoundingClientRect();
            const values = [...row.querySelectorAll('.fc-val')];
            return {
              rows: new Set([...row.querySelectorAll('.fin-card')].map((card) => Math.round(card.getBoundingClientRect().top))).size,
              inside: [...row.querySelectorAll('.fin-card')].every((card) => card.getBoundingClientRect().right <= box.right + 0.5),
              // Not smaller text: the totals keep their 20 px, and nothing is cut off.
              sizes: values.map((value) => [getComputedStyle(value).fontSize, value.scrollWidth <= value.clientWidth]),
            };
          });
          assert.deepEqual(cards, { rows: 1, inside: true, sizes: [['20px', true], ['20px', true], ['20px', true]] }, mode);
          await app.shot(`layout-finance-cards-${lang}-${width}-${mode === 'success' ? 'rates' : 'no-rates'}`);
        }
        app.rates.setMode('success');
        await page.setViewportSize({ width: 900, height: 620 });
      });
    }

    test('the note toolbar stays one row of 44 px with the cursor in a table, folding what does not fit', async () => {
      await railButton(0).click();
      await page.locator('.note-item', { hasText: 'Plan' }).click();
      await page.locator('.tiptap table').waitFor();
      const row = () =>
        page.evaluate(() => {
          const bar = document.querySelector('.editor-toolbar');
          const box = bar.getBoundingClientRect();
          const cut = [...bar.children].filter((child) => {
            const own = child.getBoundingClientRect();
            return own.width > 0 && (own.right > box.right - 13 || own.top < box.top || own.bottom > box.bottom);
          });
          return {
            height: box.height,
            cut: cut.length,
            docTop: document.querySelector('.doc').getBoundingClientRect().top,
            trash: !!bar.querySelector(`[aria-label="${document.documentElement.lang === 'tr' ? 'Çöp kutusuna at' : 'Move to trash'}"]`),
          };
        });
      await page.locator('.tiptap p').first().click();
      const outside = await row();
      await page.locator('.tiptap td').first().click();
      const inside = await row();
      assert.deepEqual(outside, { height: 44, cut: 0, docTop: outside.docTop, trash: true });
      assert.deepEqual(inside, { ...outside }, 'entering the table moves nothing');
      await app.shot(`layout-toolbar-table-${lang}-900`);

      const label = (tr, en) => (lang === 'tr' ? tr : en);
      await page.click(`.editor-toolbar [aria-label="${label('Diğer araçlar', 'More tools')}"]`);
      assert.ok((await page.locator('.more-menu .block-item').count()) > 0);
      await page.click('.block-backdrop', { position: { x: 5, y: 5 } });
      await page.click(`.editor-toolbar [aria-label="${label('Tablo araçları', 'Table tools')}"]`);
      assert.equal(await page.locator('.table-menu .block-item').count(), 5);
      await page.locator('.table-menu .block-item', { hasText: label('+ Satır', '+ Row') }).click();
      assert.equal(await page.locator('.tiptap tr').count(), 3);
      await page.keyboard.press('Control+z');
    });

    test('the title bar keeps the search hint clear of its buttons, with the stopwatch showing its time', async () => {
      // The stopwatch keeps running from the first language's pass into the second.
      if ((await page.locator('.tb-timer.running').count()) === 0) {
        await page.keyboard.press('Control+t');
        await page.locator('.timer-box .pill-btn.primary').click();
        await page.locator('.timer-box .modal-x').click();
      }
      await page.locator('.tb-timer-val').waitFor();
      const clear = await page.evaluate(() => {
        const hint = document.querySelector('.cmdk-kbd').getBoundingClientRect();
        const search = document.querySelector('.cmdk-wrap').getBoundingClientRect();
        const buttons = [...document.querySelectorAll('.tb-right button')].map((b) => b.getBoundingClientRect());
        const top = document.elementFromPoint(hint.left + hint.width / 2, hint.top + hint.height / 2);
        return {
          hintShown: top === document.querySelector('.cmdk-kbd'),
          apart: buttons.every((b) => b.left >= search.right),
        };
      });
      assert.deepEqual(clear, { hintShown: true, apart: true });
      await app.shot(`layout-titlebar-${lang}-900`);
    });
  });
}

// Relative luminance and contrast ratio of sRGB colours, as the accessibility guidelines define them.
const parse = (text) => {
  const [r, g, b, a = 1] = text.match(/[\d.]+/g).map(Number);
  return { r, g, b, a };
};
const over = (top, below) => ({
  r: top.r * top.a + below.r * (1 - top.a),
  g: top.g * top.a + below.g * (1 - top.a),
  b: top.b * top.a + below.b * (1 - top.a),
  a: 1,
});
const luminance = ({ r, g, b }) => {
  const channel = (v) => (v / 255 <= 0.04045 ? v / 255 / 12.92 : ((v / 255 + 0.055) / 1.055) ** 2.4);
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
};
const contrast = (a, b) => {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
};

describe('the work calendar', () => {
  before(async () => {
    await reopen('tr');
    await railButton(3).click();
    await page.locator('.cal-cell.today .wk-heat').waitFor();
  });

  test("today's day number is readable over its cell, with and without heat, in every palette and both themes", async () => {
    const looks = await page.evaluate(() => {
      const root = document.documentElement;
      const palettes = new Set([null]);
      for (const sheet of document.styleSheets) {
        for (const rule of sheet.cssRules) {
          for (const [, id] of (rule.selectorText ?? '').matchAll(/data-bg=["']?([\w-]+)/g)) palettes.add(id);
        }
      }
      const cell = document.querySelector('.cal-cell.today');
      const number = cell.querySelector('.cal-day');
      const heat = cell.querySelector('.wk-heat');
      const found = [];
      for (const theme of ['dark', 'light']) {
        for (const palette of palettes) {
          root.dataset.theme = theme;
          if (palette) root.dataset.bg = palette;
          else delete root.dataset.bg;
          found.push({
            theme,
            palette,
            cell: getComputedStyle(cell).backgroundColor,
            heat: getComputedStyle(heat).backgroundColor,
            heatOpacity: Number(getComputedStyle(heat).opacity),
            numberBackground: getComputedStyle(number).backgroundColor,
            text: getComputedStyle(number).color,
          });
        }
      }
      root.dataset.theme = 'dark';
      delete root.dataset.bg;
      return found;
    });
    // The base look and its 25 other palettes, each in both themes.
    assert.equal(looks.length, 2 * 26);
    const weak = [];
    for (const look of looks) {
      const cell = parse(look.cell);
      const heated = over({ ...parse(look.heat), a: look.heatOpacity }, cell);
      for (const [heat, below] of [['no heat', cell], ['full heat', heated]]) {
        const ratio = contrast(parse(look.text), over(parse(look.numberBackground), below));
        if (ratio < 4.5) weak.push(`${look.theme}/${look.palette ?? 'komur'}/${heat}: ${ratio.toFixed(2)}`);
      }
    }
    assert.deepEqual(weak, []);
    await app.shot('layout-work-900');
  });

  test("the day dialog's title keeps its gap above the total", async () => {
    await page.locator('.cal-cell.today').click();
    const gap = await page.evaluate(
      () =>
        document.querySelector('.wk-day-total').getBoundingClientRect().top -
        document.querySelector('.modal-box .modal-title').getBoundingClientRect().bottom,
    );
    assert.ok(gap >= 12, `gap ${gap}`);
    await page.locator('.modal-box .modal-x').click();
  });

  test('the page ran without errors', () => {
    assert.deepEqual(app.errors, []);
  });
});
