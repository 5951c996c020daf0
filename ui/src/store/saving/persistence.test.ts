import { afterEach, describe, expect, it, vi } from 'vitest';
import { backupFileName, backupPartFileName, writeBackupFile } from './persistence';

// A file service that keeps files in a map and can fail the n-th write.
function fileService(files: Record<string, string>, failWrite = -1) {
  const calls: { cmd: string; path?: string; length?: number; append?: boolean }[] = [];
  const invoke = vi.fn(async (cmd: string, args: { path: string; data: string; append?: boolean; oldPath: string; newPath: string }) => {
    if (cmd === 'plugin:fs|mkdir') return null;
    if (cmd === 'plugin:fs|write_text_file') {
      calls.push({ cmd, path: args.path, length: args.data.length, append: args.append });
      if (calls.length - 1 === failWrite) throw 'No space left on device';
      files[args.path] = args.append ? (files[args.path] ?? '') + args.data : args.data;
      // The backup file itself is untouched until every part is in.
      if (args.path === backupPartFileName) expect(files[backupFileName]).toBe('eski');
      return null;
    }
    if (cmd === 'plugin:fs|rename') {
      calls.push({ cmd, path: args.newPath });
      files[args.newPath] = files[args.oldPath];
      delete files[args.oldPath];
      return null;
    }
    throw `unexpected ${cmd}`;
  });
  (globalThis as { __VELORA__?: unknown }).__VELORA__ = { invoke };
  return calls;
}

afterEach(() => {
  delete (globalThis as { __VELORA__?: unknown }).__VELORA__;
});

describe('a long backup text', () => {
  // Emoji (surrogate pairs) all through it, so part ends fall inside pairs.
  const text = `{"notes":[${Array.from({ length: 9000 }, (_, i) => `"😀ş${i}"`).join(',')}]}`;

  it('goes in parts of at most 64 KiB characters, never splitting a pair, and replaces the file once whole', async () => {
    const files: Record<string, string> = { [backupFileName]: 'eski', [backupPartFileName]: 'left over' };
    const calls = fileService(files);
    expect(await writeBackupFile(text)).toBe(true);
    expect(files).toEqual({ [backupFileName]: text });
    const writes = calls.filter((c) => c.cmd === 'plugin:fs|write_text_file');
    expect(writes.length).toBeGreaterThan(1);
    expect(writes.every((w) => w.path === backupPartFileName && w.length! <= 65536)).toBe(true);
    expect(writes.map((w) => w.append ?? false)).toEqual(writes.map((_, i) => i > 0));
    expect(calls.at(-1)).toEqual({ cmd: 'plugin:fs|rename', path: backupFileName });
  });

  it('keeps the old file when a part cannot be written', async () => {
    const files: Record<string, string> = { [backupFileName]: 'eski' };
    fileService(files, 1);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(await writeBackupFile(text)).toBe(false);
    expect(files[backupFileName]).toBe('eski');
  });

  it('sends the rest as one part once the page is ending', async () => {
    const files: Record<string, string> = { [backupFileName]: 'eski' };
    const calls = fileService(files);
    expect(await writeBackupFile(text, () => calls.length > 0)).toBe(true);
    expect(calls.map((c) => c.cmd)).toEqual(['plugin:fs|write_text_file', 'plugin:fs|write_text_file', 'plugin:fs|rename']);
    expect(files[backupFileName]).toBe(text);
  });
});
