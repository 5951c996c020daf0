// A build of the front end whose expiry look-ups go to the given RDAP address (a loopback server), in a folder of
// its own; dist/ stays as it is.
import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const uiDir = fileURLToPath(new URL('..', import.meta.url));

export async function buildDistWithRdap(base) {
  const dir = await mkdtemp(join(tmpdir(), 'velora-dist-rdap-'));
  await promisify(execFile)(join(uiDir, 'node_modules/.bin/vite'), ['build', '--outDir', dir, '--emptyOutDir', '--logLevel', 'error'], {
    cwd: uiDir,
    env: { ...process.env, VELORA_RDAP_BASE: base },
  });
  return { dir, remove: () => rm(dir, { recursive: true, force: true }) };
}
