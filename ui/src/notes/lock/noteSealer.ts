// Writes the encrypted body of an open unlocked note: 600 ms after its last change, and at once when the note is
// left. Results are written in the order their encryptions started, never after the lock was removed, and edits whose
// encryption failed stay here in memory, so they outlive the notes screen until a later write succeeds.
// A page that ends cannot wait for Web Crypto, so each open note also keeps one key derived ahead (with a salt of its
// own) that seals its pending text before the page goes.
import type { EncryptedBody, SpareSealKey } from '../../crypto/sealedText';
import { encryptText, encryptTextNow, spareNoteKey } from './noteCipher';

export interface PendingSeal {
  id: string;
  password: string;
  plain: string;
}

export type SealWrite = (id: string, enc: EncryptedBody) => void;

export interface NoteSealerOptions {
  encrypt?: (text: string, password: string) => Promise<EncryptedBody>;
  spareKey?: (password: string) => Promise<SpareSealKey>;
  encryptNow?: (text: string, key: SpareSealKey) => EncryptedBody;
  delayMs?: number;
}

interface Spare {
  password: string;
  key: SpareSealKey | null;
}

export const reencryptDelayMs = 600;

export function createNoteSealer({
  encrypt = encryptText,
  spareKey = spareNoteKey,
  encryptNow = encryptTextNow,
  delayMs = reencryptDelayMs,
}: NoteSealerOptions = {}) {
  const pending = new Map<string, PendingSeal>();
  const spares = new Map<string, Spare>();
  const failed = new Set<string>();
  const timers = new Map<string, ReturnType<typeof setTimeout>>();
  // Per note: the last encryption started, the latest one written, and the last one started before a lock removal.
  const started = new Map<string, number>();
  const written = new Map<string, number>();
  const cut = new Map<string, number>();
  const listeners = new Set<() => void>();
  let write: SealWrite = () => {};

  const notify = () => listeners.forEach((listener) => listener());
  const stopTimer = (id: string) => {
    clearTimeout(timers.get(id));
    timers.delete(id);
  };
  const setFailed = (id: string, on: boolean) => {
    if (failed.has(id) === on) return;
    if (on) failed.add(id);
    else failed.delete(id);
    notify();
  };

  // Encrypts one snapshot and writes it through `apply` unless a later encryption was written first or the lock was
  // removed meanwhile. True when written.
  async function sealSnapshot(seal: PendingSeal, apply: (enc: EncryptedBody) => void): Promise<boolean> {
    const seq = (started.get(seal.id) ?? 0) + 1;
    started.set(seal.id, seq);
    const stale = () => seq <= (cut.get(seal.id) ?? 0) || seq <= (written.get(seal.id) ?? 0);
    let enc: EncryptedBody;
    try {
      enc = await encrypt(seal.plain, seal.password);
    } catch {
      if (!stale() && pending.has(seal.id)) setFailed(seal.id, true);
      return false;
    }
    if (stale()) return false;
    written.set(seal.id, seq);
    apply(enc);
    if (pending.get(seal.id) === seal) pending.delete(seal.id);
    setFailed(seal.id, false);
    return true;
  }

  // One key ready for the note's current password; a new password makes a new one.
  function prepareSpare(id: string, password: string): void {
    if (spares.get(id)?.password === password) return;
    const spare: Spare = { password, key: null };
    spares.set(id, spare);
    spareKey(password).then(
      (key) => {
        if (spares.get(id) === spare) spare.key = key;
      },
      () => {
        if (spares.get(id) === spare) spares.delete(id);
      },
    );
  }

  // Seals the pending text before returning, with the note's spare key (used once). False when a text is pending
  // but no key is ready for its password.
  function sealNow(id: string): boolean {
    const seal = pending.get(id);
    if (!seal) return true;
    const spare = spares.get(id);
    if (!spare?.key || spare.password !== seal.password) return false;
    spares.delete(id);
    let enc: EncryptedBody;
    try {
      enc = encryptNow(seal.plain, spare.key);
    } catch {
      return false;
    }
    stopTimer(id);
    const seq = (started.get(id) ?? 0) + 1;
    started.set(id, seq);
    written.set(id, seq);
    pending.delete(id);
    write(id, enc);
    setFailed(id, false);
    return true;
  }

  function flush(id: string): Promise<boolean> {
    stopTimer(id);
    const seal = pending.get(id);
    if (!seal) return Promise.resolve(true);
    return sealSnapshot(seal, (enc) => write(id, enc));
  }

  return {
    // The store operation the writes go through; the last one attached is used, also after the screen is gone.
    attach(next: SealWrite) {
      write = next;
    },
    // A new plain text or password of an open unlocked note: remembered at once, encrypted after the delay.
    change(seal: PendingSeal) {
      const hadFailed = failed.has(seal.id);
      pending.set(seal.id, seal);
      prepareSpare(seal.id, seal.password);
      stopTimer(seal.id);
      timers.set(seal.id, setTimeout(() => void flush(seal.id), delayMs));
      // The failed snapshot a hook reads has been replaced by this one.
      if (hadFailed) notify();
    },
    flush,
    sealNow,
    isPending(id: string): boolean {
      return pending.has(id);
    },
    // Every pending text sealed before returning where a key is ready; the ids still pending.
    sealAllNow(): string[] {
      return [...pending.keys()].filter((id) => !sealNow(id));
    },
    // Every pending text sealed: at once where a key is ready, else by Web Crypto.
    async sealAll(): Promise<void> {
      await Promise.all([...pending.keys()].filter((id) => !sealNow(id)).map((id) => flush(id)));
    },
    // The note is left: what is pending is sealed (at once when it can be) and its spare key is let go.
    leave(id: string): Promise<boolean> {
      const done = sealNow(id) ? Promise.resolve(true) : flush(id);
      spares.delete(id);
      return done;
    },
    // The note's first encryption: the same ordering rule as every later write.
    lock(seal: PendingSeal, apply: (enc: EncryptedBody) => void): Promise<boolean> {
      return sealSnapshot(seal, apply);
    },
    // The lock is being removed: nothing pending or in flight for this note is written any more.
    drop(id: string) {
      stopTimer(id);
      pending.delete(id);
      spares.delete(id);
      cut.set(id, started.get(id) ?? 0);
      setFailed(id, false);
    },
    // Edits of a note whose last encryption failed, or null. The same object until the next change.
    failedFor(id: string | null): PendingSeal | null {
      return id !== null && failed.has(id) ? (pending.get(id) ?? null) : null;
    },
    subscribe(listener: () => void): () => void {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

export type NoteSealer = ReturnType<typeof createNoteSealer>;

export const noteSealer = createNoteSealer();
