// A stand-in for the public exchange-rate service on loopback, answering GET /v6/latest/USD the way the real one
// does. Its answer is switched while it runs: `success`, `error` (a failure result), `zero` (a lira rate of 0),
// `not-json` (an HTML page) and `slow` (a success after `slowMs`). With `tls` it speaks HTTPS with a throw-away
// self-signed certificate for `hosts`; `connectProxy()` adds an HTTP proxy whose CONNECT tunnels, whatever host
// they name, end at this server, so a client with a built-in public address can still be answered here.
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import { once } from 'node:events';
import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

export const servedRates = { USD: 1, TRY: 41.25, EUR: 0.92, GBP: 0.79 };

function answerFor(mode, rates) {
  switch (mode) {
    case 'error':
      return { status: 200, type: 'application/json', body: JSON.stringify({ result: 'error', 'error-type': 'unsupported-code' }) };
    case 'zero':
      return { status: 200, type: 'application/json', body: JSON.stringify({ result: 'success', rates: { ...rates, TRY: 0 } }) };
    case 'not-json':
      return { status: 200, type: 'text/html', body: '<html><body>Service busy</body></html>' };
    default:
      return {
        status: 200,
        type: 'application/json',
        body: JSON.stringify({ result: 'success', base_code: 'USD', time_last_update_unix: 1767225600, rates }),
      };
  }
}

// A throw-away self-signed certificate for `hosts`; also used by the RDAP stand-in (tests/rdap/rdapServer.mjs).
export function makeCertificate(hosts) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velora-rates-cert-'));
  const key = path.join(dir, 'key.pem');
  const cert = path.join(dir, 'cert.pem');
  const names = hosts.map((h) => (net.isIP(h) ? `IP:${h}` : `DNS:${h}`)).join(',');
  execFileSync('openssl', [
    'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
    '-keyout', key, '-out', cert, '-days', '2', '-subj', `/CN=${hosts[0]}`, '-addext', `subjectAltName=${names}`,
  ], { stdio: 'ignore' });
  const pem = fs.readFileSync(cert);
  const spki = new crypto.X509Certificate(pem).publicKey.export({ type: 'spki', format: 'der' });
  return { dir, key: fs.readFileSync(key), cert: pem, certFile: cert, spkiHash: crypto.createHash('sha256').update(spki).digest('base64') };
}

// The rates address the built front end holds (set by VELORA_FX_HOST at build time), read from dist/.
export function builtRatesUrl(distDir) {
  const assets = path.join(distDir, 'assets');
  for (const file of fs.readdirSync(assets).filter((f) => f.endsWith('.js'))) {
    const found = /[`"'](https:\/\/[^`"'\s]+\/v6\/latest\/USD)[`"']/.exec(fs.readFileSync(path.join(assets, file), 'utf8'));
    if (found) return new URL(found[1]);
  }
  throw new Error(`no https rates address in ${assets}: was the front end built?`);
}

export async function startRateServer({ tls = false, hosts = ['127.0.0.1'], slowMs = 3000 } = {}) {
  const state = { mode: 'success', rates: { ...servedRates } };
  const requests = [];
  const sockets = new Set();
  const handler = (request, response) => {
    const origin = request.headers.origin ?? null;
    requests.push({ method: request.method, url: request.url, origin, host: request.headers.host, mode: state.mode });
    const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Methods': 'GET', 'Access-Control-Allow-Headers': '*' };
    if (request.method === 'OPTIONS') {
      response.writeHead(204, cors);
      response.end();
      return;
    }
    if (request.method !== 'GET' || request.url !== '/v6/latest/USD') {
      response.writeHead(404, { ...cors, 'Content-Type': 'application/json' });
      response.end(JSON.stringify({ result: 'error', 'error-type': 'unsupported-code' }));
      return;
    }
    const answer = answerFor(state.mode, state.rates);
    const send = () => {
      response.writeHead(answer.status, { ...cors, 'Content-Type': answer.type, 'Cache-Control': 'max-age=3600' });
      response.end(answer.body);
    };
    if (state.mode === 'slow') setTimeout(send, slowMs);
    else send();
  };
  const certificate = tls ? makeCertificate(hosts) : null;
  const server = tls ? https.createServer({ key: certificate.key, cert: certificate.cert }, handler) : http.createServer(handler);
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  let proxy = null;

  return {
    port,
    origin: `${tls ? 'https' : 'http'}://127.0.0.1:${port}`,
    certificateFile: certificate?.certFile ?? null,
    // Base64 SHA-256 of the certificate's public key, for Chromium's --ignore-certificate-errors-spki-list.
    spkiHash: certificate?.spkiHash ?? null,
    requests,
    // Only the requests for rates, not preflights or other paths.
    rateRequests: () => requests.filter((r) => r.method === 'GET' && r.url === '/v6/latest/USD'),
    setMode(mode) {
      state.mode = mode;
    },
    setRate(code, value) {
      state.rates = { ...state.rates, [code]: value };
    },
    async connectProxy() {
      proxy = http.createServer((_request, response) => {
        response.writeHead(405);
        response.end();
      });
      proxy.tunnels = [];
      proxy.on('connect', (request, client, head) => {
        proxy.tunnels.push(request.url);
        const upstream = net.connect(port, '127.0.0.1', () => {
          client.write('HTTP/1.1 200 Connection Established\r\n\r\n');
          if (head.length > 0) upstream.write(head);
          upstream.pipe(client);
          client.pipe(upstream);
        });
        const end = () => {
          upstream.destroy();
          client.destroy();
        };
        upstream.on('error', end);
        client.on('error', end);
      });
      proxy.listen(0, '127.0.0.1');
      await once(proxy, 'listening');
      return { url: `http://127.0.0.1:${proxy.address().port}`, tunnels: proxy.tunnels };
    },
    async close() {
      for (const socket of sockets) socket.destroy();
      const closing = [new Promise((done) => server.close(done))];
      if (proxy) {
        proxy.closeAllConnections?.();
        closing.push(new Promise((done) => proxy.close(done)));
      }
      await Promise.all(closing);
      if (certificate) fs.rmSync(certificate.dir, { recursive: true, force: true });
    },
  };
}
