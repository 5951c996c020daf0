// The settings dialog's decisions, kept apart from its rendering: threshold fields, export text, restore parsing.
import { exportText, readExport } from '../../store/saving/storeFile';
import type { StoreData } from '../../store/types';

// A base-10 whole number from the leading digits, as a user types it ("7 gün" is 7, "1.5" is 1); null for a part
// that does not begin with a digit, a sign included ("+5", "-3").
function leadingWhole(part: string): number | null {
  const digits = /^\d+/.exec(part.trim());
  return digits ? Number(digits[0]) : null;
}

// Notice days in the typed order, repeats kept; only days above 0.
export function parseNotifyDays(text: string): number[] {
  return text
    .split(',')
    .map(leadingWhole)
    .filter((n): n is number => n !== null && n > 0);
}

export function parsePurgeDays(text: string): number | null {
  const n = leadingWhole(text);
  return n !== null && n > 0 ? n : null;
}

export interface ThresholdPatch {
  notifyDays?: number[];
  purgeDays?: number;
}

// Empty or invalid fields leave the stored value alone.
export function thresholdPatch(notifyText: string, purgeText: string): ThresholdPatch {
  const patch: ThresholdPatch = {};
  const days = parseNotifyDays(notifyText);
  const purge = parsePurgeDays(purgeText);
  if (days.length > 0) patch.notifyDays = days;
  if (purge !== null) patch.purgeDays = purge;
  return patch;
}

export const backupFileName = 'velora-yedek.json';

export type BackupCollections = { readonly [K in keyof StoreData]: readonly unknown[] };

// Every collection in the store file's order, indented by two spaces. Vault passwords go out in the form the store
// holds them: protected.
export function backupText(data: BackupCollections): string {
  return exportText(data);
}

export type BackupObject = Record<string, unknown> & { notes: unknown[]; domains: unknown[] };

// A restorable file is a JSON object whose notes and domains are arrays; anything else is refused whole.
export function readBackup(text: string): BackupObject | null {
  return readExport(text) as BackupObject | null;
}
