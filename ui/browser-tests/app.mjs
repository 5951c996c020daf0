// The start every browser test file shares: the built front end served on loopback, opened in a fresh Chromium.
import { join } from 'node:path';
import { screenshotDir, serveDist, startBrowser, watchErrors } from './harness.mjs';

// Opens the app's first page. `permissions` are granted to the page's origin before it loads. `errors` collects what
// the page reported as errors; `shot(name)` saves a screenshot under screenshotDir; `close` ends browser and server.
// `dist`: a folder with another build of the front end (default: the repository's dist/).
export async function openApp({ permissions = [], dist } = {}) {
  const server = await serveDist(dist);
  let browser;
  try {
    browser = await startBrowser();
    if (permissions.length > 0) await browser.context.grantPermissions(permissions, { origin: server.url });
    const page = browser.context.pages()[0] ?? (await browser.context.newPage());
    const errors = watchErrors(page);
    await page.goto(server.url);
    return {
      page,
      errors,
      shot: (name) => page.screenshot({ path: join(screenshotDir, `${name}.png`) }),
      close: async () => {
        await browser.close();
        await server.close();
      },
    };
  } catch (error) {
    await browser?.close();
    await server.close();
    throw error;
  }
}
