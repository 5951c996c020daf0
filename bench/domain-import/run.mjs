// The domain import of 60 names in Chromium against a build whose look-ups go to our loopback RDAP server, which
// answers every request after 200 ms. Timed in the page from the click on the start button to the status line
// of the finished run, beside the ideal schedule of three requests in flight: 60 / 3 × 200 ms.
import { startRdapServer } from '../../tests/rdap/rdapServer.mjs';
import { openApp } from '../../ui/browser-tests/app.mjs';
import { buildDistWithRdap } from '../../ui/browser-tests/distWithRdap.mjs';
import { openDomainScreen } from '../../ui/browser-tests/domainSession.mjs';

const count = 60;
const delayMs = 200;
const ideal = (count / 3) * delayMs;
const runs = Number(process.env.BENCH_ROUNDS ?? 3);
const password = 'bench-parola-2';
const names = Array.from({ length: count }, (_, i) => `musteri-${i + 1}.com.tr`);

const rdap = await startRdapServer({ delayMs });
const build = await buildDistWithRdap(rdap.base);
const app = await openApp({ dist: build.dir });
const { page } = app;
try {
  await openDomainScreen(page, password);

  const times = [];
  for (let run = 0; run < runs; run++) {
    await page.getByRole('button', { name: 'İçe aktar' }).click();
    await page.locator('.imp-area').fill(names.join('\n'));
    const start = page.getByRole('button', { name: `${count} domain bul` });
    const timing = page.evaluate(
      (doneText) =>
        new Promise((resolve) => {
          const button = [...document.querySelectorAll('.modal-actions button')].find((b) => b.textContent.endsWith('domain bul'));
          button.addEventListener(
            'click',
            (event) => {
              const t0 = event.timeStamp;
              const observer = new MutationObserver(() => {
                if (document.querySelector('.modal-box .set-sub')?.textContent.startsWith(doneText)) {
                  observer.disconnect();
                  resolve(performance.now() - t0);
                }
              });
              observer.observe(document.body, { subtree: true, childList: true, characterData: true });
            },
            { once: true, capture: true },
          );
        }),
      `${count} domainin tarihi bulundu`,
    );
    await start.click();
    times.push(await timing);
    await page.getByRole('button', { name: 'Vazgeç' }).click();
  }
  const best = Math.min(...times);
  const median = [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];
  console.log(`domain-import: ${count} names, answers after ${delayMs} ms, ${runs} runs`);
  console.log(`whole run: median ${median.toFixed(0)} ms, best ${best.toFixed(0)} ms; ideal ${ideal} ms; median/ideal ${(median / ideal).toFixed(2)} (goal ≤ 1.20)`);
} finally {
  await app.close();
  await build.remove();
  await rdap.close();
}
