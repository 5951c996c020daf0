// Shared set-up of the tool-server end-to-end tests: the real executable and a copy of the fixture data folder.
import { cpSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
export const executable = process.env.VELORA_EXE ?? join(root, process.env.BUILD_DIR ?? 'build', 'velora-crm');

// A data folder where the app is sharing: the fixture's share and index files and an empty inbox.
export function sharingFolder() {
  const dir = mkdtempSync(join(tmpdir(), 'velora-e2e-'));
  cpSync(join(root, 'tests/fixtures/mcp/sharing'), dir, { recursive: true });
  mkdirSync(join(dir, 'gelen'));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// The environment of a server process: only what it needs, so the machine's settings cannot leak in.
export function serverEnv(dataDir, waitMs) {
  return { PATH: process.env.PATH ?? '/usr/bin:/bin', HOME: dataDir, VELORA_DATA_DIR: dataDir, VELORA_MCP_WAIT_MS: String(waitMs) };
}

// Whole days since 1970 in UTC, as the server counts them.
export function today() {
  return Math.floor(Date.now() / 86400000);
}

export function dayNumber(isoDate) {
  return Math.floor(Date.parse(`${isoDate}T00:00:00Z`) / 86400000);
}
