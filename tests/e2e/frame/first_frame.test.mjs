// The window's first frames on a Turkish desktop, grabbed from the display while the app starts: the window shows
// its dark background from the moment it maps, never the toolkit theme's light one, and the toolkit takes the
// window's style sheet without a parsing warning. The first frame grabbed goes to build/e2e-artifacts/.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, test } from 'node:test';
import { promisify } from 'node:util';

import { artifactsDir, frontEndMounted, makeProfile, startApp } from '../harness.mjs';
import { turkishDesktop } from '../turkishDesktop.mjs';

const run = promisify(execFile);
let profile;
let app;

after(async () => {
  await app?.stop();
  await profile?.remove();
});

async function mainWindowId() {
  try {
    const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--name', '^Velora CRM$']);
    return stdout.split('\n').filter(Boolean)[0] ?? null;
  } catch {
    return null;  // not mapped yet
  }
}

// The window as the display shows it, and the colour at its middle, "srgb(15,16,18)".
async function grab(id, file) {
  try {
    await run('import', ['-window', id, file]);
    const { stdout } = await run('convert', [file, '-format', '%[pixel:p{w/2,h/2}]', 'info:']);
    return stdout.trim();
  } catch {
    return null;  // the window changed under the grab
  }
}

test('the first frames on a Turkish desktop are the dark background, never the light theme', async (t) => {
  profile = await makeProfile();
  const desktop = turkishDesktop(profile);
  if (desktop.missing) return t.skip(desktop.missing);
  await fs.promises.mkdir(artifactsDir, { recursive: true });
  const firstFrame = path.join(artifactsDir, 'first-frame-tr.png');
  const scratch = path.join(profile.dir, 'frame.png');

  let mounted = false;
  const starting = startApp({ profile, env: desktop.env }).then(async (started) => {
    app = started;
    await app.waitFor(frontEndMounted);
    mounted = true;
  });
  starting.catch(() => {});
  const colours = [];
  while (!mounted) {
    const id = await mainWindowId();
    const colour = id === null ? null : await grab(id, colours.length === 0 ? firstFrame : scratch);
    if (colour !== null) colours.push(colour);
    await Promise.race([starting, new Promise((r) => setTimeout(r, 20))]);
  }
  await starting;

  assert.ok(colours.length >= 1, 'no frame was grabbed before the page mounted');
  const light = colours.filter((c) => /^srgba?\(24[0-9],24[0-9],24[0-9]/.test(c));
  assert.deepEqual(light, [], `frames: ${colours.join(' ')}`);
  assert.doesNotMatch(app.stderr(), /Theme parsing error/);
});
