import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { VaultEntry } from '../store/types';
import type { ProtectedPassword } from './protectedPassword';
import { isClearPassword, VaultKeys, writeSaltFor, type Revealed } from './vaultKeys';
import { textOf } from './vaultRecord';

export interface VaultSession {
  // By entry id; an id without a value is still being opened.
  revealed: ReadonlyMap<string, Revealed>;
  protect(plain: string): Promise<ProtectedPassword>;
  // Opens the entry with the app password it was sealed under (an older one, or another installation's) and seals
  // it, and every other entry that password opens, under the current one. False, changing nothing, when that
  // password does not open the entry.
  adopt(otherPassword: string, id: string): Promise<boolean>;
}

// The vault's keys for one app password, held only while the vault screen is shown. Entries still in clear text
// (older files) are protected as soon as the key is there.
export function useVaultSession(
  appPassword: string,
  vault: readonly VaultEntry[],
  updateVault: (id: string, patch: Partial<VaultEntry>) => void,
): VaultSession {
  const keys = useMemo(() => new VaultKeys(appPassword), [appPassword]);
  const [revealed, setRevealed] = useState<ReadonlyMap<string, Revealed>>(new Map());
  const latest = useRef(vault);
  const writeSalt = useRef<{ keys: VaultKeys; salt: Promise<string> } | null>(null);
  const upgrading = useRef(new Set<string>());
  const mounted = useRef(true);

  useEffect(() => {
    latest.current = vault;
  }, [vault]);

  const protect = useCallback(
    async (plain: string) => {
      if (writeSalt.current?.keys !== keys) {
        writeSalt.current = { keys, salt: writeSaltFor(keys, latest.current.map((e) => e.password)) };
      }
      return keys.protect(plain, await writeSalt.current.salt);
    },
    [keys],
  );

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  useEffect(() => {
    let live = true;
    void Promise.all(vault.map(async (e) => [textOf(e.id), await keys.reveal(e.password)] as const)).then(
      (pairs) => {
        if (live) setRevealed(new Map(pairs));
      },
    );
    return () => {
      live = false;
    };
  }, [keys, vault]);

  useEffect(() => {
    const clear = vault.filter((e) => isClearPassword(e.password) && !upgrading.current.has(e.id));
    if (clear.length === 0) return;
    for (const e of clear) upgrading.current.add(e.id);
    void Promise.all(clear.map(async (e) => ({ entry: e, stored: await protect(textOf(e.password)) })))
      .then((results) => {
        if (!mounted.current) return;
        for (const { entry, stored } of results) {
          // Only an entry that still holds the same clear text: a save in between wins.
          const now = latest.current.find((e) => e.id === entry.id);
          if (now?.password === entry.password) updateVault(entry.id, { password: stored });
        }
      })
      .catch(() => {})
      .finally(() => {
        for (const e of clear) upgrading.current.delete(e.id);
      });
  }, [vault, protect, updateVault]);

  const revealedNow = useRef(revealed);
  useEffect(() => {
    revealedNow.current = revealed;
  }, [revealed]);

  const adopt = useCallback(
    async (otherPassword: string, id: string) => {
      const target = latest.current.find((e) => e.id === id);
      if (!target) return false;
      const other = new VaultKeys(otherPassword);
      if ((await other.reveal(target.password)).kind !== 'open') return false;
      const foreign = latest.current.filter(
        (e) => e === target || revealedNow.current.get(textOf(e.id))?.kind === 'foreign',
      );
      const opened = await Promise.all(
        foreign.map(async (e) => ({ entry: e, revealed: await other.reveal(e.password) })),
      );
      for (const { entry, revealed: r } of opened) {
        if (r.kind !== 'open') continue;
        const stored = await protect(r.text);
        if (!mounted.current) return true;
        // Only an entry that still holds what was opened: a save in between wins.
        const now = latest.current.find((e) => e.id === entry.id);
        if (now?.password === entry.password) updateVault(entry.id, { password: stored });
      }
      return true;
    },
    [protect, updateVault],
  );

  return { revealed, protect, adopt };
}
