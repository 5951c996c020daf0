// A data folder on a small file system of its own (tmpfs; the tests run as root), filled up and freed while the
// app runs, as a full disk would be.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

export function mountTmpfs(dir, size) {
  fs.mkdirSync(dir, { recursive: true });
  execFileSync('mount', ['-t', 'tmpfs', '-o', `size=${size},mode=0700`, 'tmpfs', dir]);
}

// Lazily, so that a process of the app still holding a file there cannot keep it mounted.
export function unmount(dir) {
  try {
    execFileSync('umount', ['-l', dir], { stdio: 'ignore' });
  } catch {
    // not mounted
  }
}

export const freeBytes = (dir) => {
  const s = fs.statfsSync(dir);
  return s.bavail * s.bsize;
};

const fillerName = 'e2e-filler';

// Fills the folder's file system until `leave` bytes are left (0: until a write is refused).
export function fillUp(dir, leave) {
  const fd = fs.openSync(path.join(dir, fillerName), 'a');
  const chunk = Buffer.alloc(64 * 1024, 0x61);
  try {
    for (;;) {
      const room = freeBytes(dir) - leave;
      if (room <= 0) break;
      try {
        fs.writeSync(fd, chunk, 0, Math.min(chunk.length, room));
      } catch (error) {
        if (error.code === 'ENOSPC') break;
        throw error;
      }
    }
  } finally {
    fs.closeSync(fd);
  }
  return freeBytes(dir);
}

export function freeUp(dir) {
  fs.rmSync(path.join(dir, fillerName), { force: true });
}
