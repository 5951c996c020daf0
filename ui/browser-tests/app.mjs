// The start every browser test file shares: the built front end served on loopback, opened in a fresh Chromium.
// Nothing leaves the machine: Chromium's only proxy is our stand-in for the exchange-rate service, whose tunnels
// all end at that server, and Chromium trusts its throw-away certificate alone.
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { builtRatesUrl, startRateServer } from '../../tests/rates/server.mjs';
import { screenshotDir, serveDist, startBrowser, watchErrors } from './harness.mjs';

const distDir = fileURLToPath(new URL('../../dist', import.meta.url));

// Opens the app's first page. `permissions` are granted to the page's origin before it loads. `errors` collects what
// the page reported as errors; `rates` is the rate service's stand-in (tests/rates/server.mjs); `shot(name)` saves a
// screenshot under screenshotDir; `close` ends browser and servers. `dist`: a folder with another build of the front
// end (default: the repository's dist/).
export async function openApp({ permissions = [], dist } = {}) {
  const server = await serveDist(dist);
  const rates = await startRateServer({ tls: true, hosts: [builtRatesUrl(dist ?? distDir).hostname] });
  let browser;
  try {
    const proxy = await rates.connectProxy();
    browser = await startBrowser({
      args: [`--proxy-server=${proxy.url}`, `--ignore-certificate-errors-spki-list=${rates.spkiHash}`],
    });
    if (permissions.length > 0) await browser.context.grantPermissions(permissions, { origin: server.url });
    const page = browser.context.pages()[0] ?? (await browser.context.newPage());
    const errors = watchErrors(page);
    await page.goto(server.url);
    return {
      page,
      errors,
      rates,
      shot: (name) => page.screenshot({ path: join(screenshotDir, `${name}.png`) }),
      close: async () => {
        await browser.close();
        await server.close();
        await rates.close();
      },
    };
  } catch (error) {
    await browser?.close();
    await server.close();
    await rates.close();
    throw error;
  }
}
