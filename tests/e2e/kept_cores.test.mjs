// The harness's record of a crash: the system writes every core as "core" into the crashing process's folder and
// replaces one already there, while the app, its web processes and the driver share one folder per start.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { keepCores, waitUntil } from './harness.mjs';

test('a second core in a start\'s folder does not replace the first', async () => {
  const dir = await fs.promises.mkdtemp(path.join(os.tmpdir(), 'velora-cores-'));
  const { kept, watcher } = keepCores(dir);
  try {
    // A web process crashes, then the app: each core lands under the same name.
    for (const program of ['WebKitWebProcess', 'velora-crm-automation']) {
      fs.writeFileSync(path.join(dir, 'core'), program);
      await waitUntil(() => !fs.existsSync(path.join(dir, 'core')), { timeoutMs: 5000 });
    }
    assert.deepEqual(kept.map((core) => fs.readFileSync(core, 'utf8')), ['WebKitWebProcess', 'velora-crm-automation']);
    assert.deepEqual(fs.readdirSync(dir).sort(), kept.map((core) => path.basename(core)).sort());
  } finally {
    watcher.close();
    await fs.promises.rm(dir, { recursive: true, force: true });
  }
});
