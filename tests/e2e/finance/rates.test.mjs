// Exchange rates in the real shell: the finance screen, behind its section lock, fetches the rates from the
// page's origin (velora://localhost) over HTTPS from the service address built into the front end. The shell's
// network goes through a proxy on loopback whose tunnels all end at our stand-in for the service, and the
// session trusts that server's throw-away certificate for the service's host only; nothing leaves the machine.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  frontEndMounted,
  makeProfile,
  pressKeys,
  repoRoot,
  setMasterPassword,
  startApp,
  typeText,
  unlockWith,
  waitUntil,
} from '../harness.mjs';
import { builtRatesUrl, startRateServer } from '../../rates/server.mjs';
import path from 'node:path';

const password = 'finans-parola-9';
const ratesUrl = builtRatesUrl(path.join(repoRoot, 'dist'));
let rates;
let proxy;
let profile;
let app;

const mainWindow = () => app.nativeWindows()[0];
const bodyHas = (text) => app.waitFor(`document.body.innerText.includes(${JSON.stringify(text)})`);
const rateLine = () => app.execute(`return document.querySelector('.fx-bar .fx-rate')?.textContent ?? null`);

async function typePassword() {
  await app.waitFor(`document.activeElement && document.activeElement.matches('.lock-input')`);
  typeText(mainWindow(), password);
  pressKeys(mainWindow(), 'Return');
}

before(async () => {
  rates = await startRateServer({ tls: true, hosts: [ratesUrl.hostname] });
  proxy = await rates.connectProxy();
  profile = await makeProfile();
  app = await startApp({
    profile,
    env: { https_proxy: proxy.url, HTTPS_PROXY: proxy.url },
    browserOptions: { certificates: [{ host: ratesUrl.hostname, certificateFile: rates.certificateFile }] },
  });
  await app.waitFor(frontEndMounted);
});

after(async () => {
  await app?.stop();
  await profile?.remove();
  await rates?.close();
});

test('the finance screen fetches the rates from another origin and keeps them when a refresh fails', async () => {
  await app.click('.lang-toggle button:first-child');
  await bodyHas('Ana parolanı belirle');
  await setMasterPassword(app, password);
  await bodyHas('Devam etmek için parolanı gir');
  await unlockWith(app, password);

  await app.click('.rail .rail-btn[aria-label="Gelir-Gider"]');
  await bodyHas('Finans kayıtları parola korumalı.');
  await typePassword();
  await app.waitFor(`document.querySelector('.fx-bar .fx-rate:not(.off)')`);
  assert.match(await rateLine(), /^1\$ = ₺41\.25 · 1€ = ₺44\.84 · /);

  const [request] = rates.rateRequests();
  assert.equal(request.origin, 'velora://localhost');
  assert.equal(request.host, ratesUrl.host);
  assert.ok(proxy.tunnels.includes(`${ratesUrl.hostname}:443`), `tunnels: ${proxy.tunnels}`);
  const cached = JSON.parse(await app.execute(`return localStorage.getItem('velora:fx')`));
  assert.equal(cached.rates.TRY, 41.25);
  await app.screenshot('finance-rates.png');

  const shown = await rateLine();
  rates.setMode('error');
  await app.click('.fx-refresh');
  await waitUntil(() => rates.rateRequests().length === 2);
  await app.waitFor(`!document.querySelector('.fx-refresh').disabled`);
  assert.equal(await rateLine(), shown);
});

// A number field in WebKit reads "12,50" as nothing; the amount field must take the Turkish decimal comma.
test('an income amount typed as "12,50" is stored as 12.5', async () => {
  await app.click('.sec-head .pill-btn.primary');
  await app.waitFor(`document.activeElement && document.activeElement.id === 'fin-amount'`);
  typeText(mainWindow(), '12,50');
  await app.waitFor(`document.querySelector('#fin-amount').value === '12,50'`);
  await app.click('.fin-dialog .modal-actions .pill-btn.primary');
  await app.waitFor(`!document.querySelector('.fin-dialog')`);
  const [entry] = JSON.parse(await app.execute(`return localStorage.getItem('velora:v1')`)).finance;
  assert.deepEqual([entry.kind, entry.amount, entry.currency], ['income', 12.5, 'TRY']);
});
