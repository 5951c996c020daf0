// A Turkish desktop for one app start: the locale built inside the profile (the machine may lack it) and LANGUAGE
// naming Turkish, as some desktops set it. Gives the environment to start the app with, or why it cannot be had.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

export function turkishDesktop(profile) {
  const locales = path.join(profile.dir, 'locales');
  fs.mkdirSync(locales, { recursive: true });
  const built = spawnSync('localedef', ['-i', 'tr_TR', '-f', 'UTF-8', path.join(locales, 'tr_TR.UTF-8')], {
    encoding: 'utf8',
  });
  if (built.status !== 0) return { missing: `localedef cannot build tr_TR.UTF-8 here: ${built.stderr}` };
  return { env: { LOCPATH: locales, LANG: 'tr_TR.UTF-8', LC_ALL: 'tr_TR.UTF-8', LANGUAGE: 'tr' } };
}
