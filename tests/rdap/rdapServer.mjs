// A small RDAP server on loopback for the browser, end-to-end and benchmark runs: domain answers in the shapes of
// RFC 9083 with a registrar jCard, and for names that start with a marker word the failures a public service
// gives. Every answer carries the CORS header, as the public redirector's do.
//
//   yok-…      404 (the registry has no RDAP for it)
//   hata-…     503 every time
//   bozuk-…    200 with a body that is not JSON
//   tarihsiz-… an answer without an expiration event
//   yonlen-…   a redirect to the registry's own address, which answers
//   anything else: found, expiring on a day derived from the name, registrar "Loopback Kayıt A.Ş."
import fs from 'node:fs';
import { createServer } from 'node:http';
import { createServer as createTlsServer } from 'node:https';
import net from 'node:net';
import { makeCertificate } from '../rates/server.mjs';

// A stable date per name, so tests can predict it: 2027-01-01 plus the name's character sum in days.
export function expiryOf(name) {
  let sum = 0;
  for (const ch of name) sum += ch.codePointAt(0);
  return new Date(Date.UTC(2027, 0, 1) + (sum % 700) * 86_400_000).toISOString().slice(0, 10);
}

export const registrarName = 'Loopback Kayıt A.Ş.';

function domainAnswer(name, withExpiry = true) {
  const events = [{ eventAction: 'registration', eventDate: '2019-04-02T08:00:00Z' }];
  if (withExpiry) events.push({ eventAction: 'expiration', eventDate: `${expiryOf(name)}T21:00:00Z` });
  events.push({ eventAction: 'last update of RDAP database', eventDate: '2026-01-01T00:00:00Z' });
  return {
    objectClassName: 'domain',
    rdapConformance: ['rdap_level_0'],
    ldhName: name.toUpperCase(),
    status: ['client transfer prohibited'],
    events,
    entities: [
      { objectClassName: 'entity', roles: ['registrant'], vcardArray: ['vcard', [['version', {}, 'text', '4.0'], ['fn', {}, 'text', 'REDACTED']]] },
      {
        objectClassName: 'entity',
        roles: ['registrar'],
        handle: '9999',
        vcardArray: ['vcard', [['version', {}, 'text', '4.0'], ['fn', {}, 'text', registrarName]]],
      },
    ],
  };
}

// `delayMs`: every answer waits this long. With `tlsHost` it speaks HTTPS with a throw-away certificate for that
// host, and `connectProxy()` gives an HTTP proxy whose CONNECT tunnels all end at this server (for the real shell,
// whose page asks the public address). Resolves with { base, requests, close, … }; `requests` lists the names asked
// for, in order of arrival.
export async function startRdapServer({ delayMs = 0, tlsHost = null } = {}) {
  const requests = [];
  const certificate = tlsHost ? makeCertificate([tlsHost]) : null;
  const handler = (request, response) => {
    const cors = { 'access-control-allow-origin': '*', 'access-control-allow-headers': 'accept' };
    if (request.method === 'OPTIONS') {
      response.writeHead(204, cors);
      response.end();
      return;
    }
    const path = new URL(request.url ?? '/', 'http://127.0.0.1').pathname;
    const match = /^\/(registry\/)?domain\/([^/]+)$/.exec(path);
    const answer = (status, body, type = 'application/rdap+json') => {
      setTimeout(() => {
        response.writeHead(status, { ...cors, 'content-type': type });
        response.end(typeof body === 'string' ? body : JSON.stringify(body));
      }, delayMs);
    };
    if (!match) return answer(400, { errorCode: 400, title: 'bad request' });
    const name = decodeURIComponent(match[2]);
    requests.push(name);
    if (name.startsWith('yok-')) return answer(404, { errorCode: 404, title: 'not found' });
    if (name.startsWith('hata-')) return answer(503, 'unavailable', 'text/plain');
    if (name.startsWith('bozuk-')) return answer(200, '<html>maintenance</html>', 'text/html');
    if (name.startsWith('tarihsiz-')) return answer(200, domainAnswer(name, false));
    if (name.startsWith('yonlen-') && !match[1]) {
      setTimeout(() => {
        response.writeHead(302, { ...cors, location: `/registry/domain/${encodeURIComponent(name)}` });
        response.end();
      }, delayMs);
      return undefined;
    }
    return answer(200, domainAnswer(name));
  };
  const server = certificate ? createTlsServer({ key: certificate.key, cert: certificate.cert }, handler) : createServer(handler);
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  let proxy = null;
  return {
    base: `http://127.0.0.1:${port}`,
    certificateFile: certificate?.certFile ?? null,
    requests,
    async connectProxy() {
      proxy = createServer((_request, response) => {
        response.writeHead(405);
        response.end();
      });
      proxy.on('connect', (_request, client, head) => {
        const upstream = net.connect(port, '127.0.0.1', () => {
          client.write('HTTP/1.1 200 Connection Established\r\n\r\n');
          if (head.length > 0) upstream.write(head);
          upstream.pipe(client);
          client.pipe(upstream);
        });
        for (const end of [upstream, client]) end.on('error', () => (upstream.destroy(), client.destroy()));
      });
      await new Promise((done) => proxy.listen(0, '127.0.0.1', done));
      return `http://127.0.0.1:${proxy.address().port}`;
    },
    async close() {
      for (const socket of sockets) socket.destroy();
      proxy?.closeAllConnections?.();
      await Promise.all([new Promise((done) => server.close(done)), proxy && new Promise((done) => proxy.close(done))]);
      if (certificate) fs.rmSync(certificate.dir, { recursive: true, force: true });
    },
  };
}
