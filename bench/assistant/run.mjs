// Serves the bundled benchmark on loopback (local storage needs a real origin) and runs it in Debian's Chromium.
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [bundle, uiDir] = process.argv.slice(2);
const { chromium } = createRequire(join(uiDir, 'package.json'))('playwright-core');
const script = await readFile(bundle);
const server = createServer((request, response) => {
  if (request.url === '/bench.js') {
    response.writeHead(200, { 'content-type': 'text/javascript; charset=utf-8' });
    response.end(script);
    return;
  }
  response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
  response.end('<!doctype html><meta charset="utf-8"><script src="/bench.js"></script>');
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const profile = await mkdtemp(join(tmpdir(), 'velora-bench-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
});
try {
  const page = context.pages()[0] ?? (await context.newPage());
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  const rounds = Number(process.env.BENCH_ROUNDS ?? 5);
  const report = await page.evaluate((n) => globalThis.assistantBench.run(n), rounds);
  console.log(report);
  if (errors.length) throw new Error(errors.join('\n'));
} finally {
  await context.close();
  await rm(profile, { recursive: true, force: true });
  server.close();
}
