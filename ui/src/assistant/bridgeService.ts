// The bridge service's moving parts, apart from React: applying inbox items through the store, the ticks that scan
// the inbox and publish, the reaction to the sharing switch, and the hand-fed inbox outside the shell.
import type { Domain, Folder, MergePlan, Note } from '../store/types';
import type { InboxItem } from './inboxItem';
import { planInboxMerge } from './inboxPlan';
import { scanInbox, type ScanOptions } from './inboxScan';
import { selectNewItems, type InboxFile } from './seenList';
import type { SharePublisher } from './sharePublisher';
import { isSharing, sharingEvent } from './sharing';
import { handOverHeldEdits } from '../store/records/heldEdits';

export interface StoreRecords {
  notes: readonly Note[];
  folders: readonly Folder[];
  domains: readonly Domain[];
}

export interface ServiceDeps {
  // The records as they are at the moment of the call.
  read: () => StoreRecords;
  mergeNotes: (plan: MergePlan) => void;
  makeId: (prefix: string) => string;
  // Whether the store takes changes now, and a wait for it to keep those made so far (see ScanOptions).
  saving?: () => boolean;
  kept?: () => Promise<boolean>;
  publisher: SharePublisher;
  scan: ScanOptions;
}

export const firstTickMs = 2500;
export const tickMs = 5000;
export const publishDelayMs = 1500;

// Applies the items in one store change and names the files that could not be applied.
export function applyInboxItems(items: readonly InboxItem[], deps: Pick<ServiceDeps, 'read' | 'mergeNotes' | 'makeId'>): string[] {
  // An open note's held keys go to the store first: the items are laid over them, not the other way round.
  handOverHeldEdits();
  const { notes, folders } = deps.read();
  const plan = planInboxMerge(items, notes, folders, deps.makeId);
  deps.mergeNotes(plan);
  return plan.failed ?? [];
}

// Inside the shell: a tick 2.5 s after the start and then every 5 s counted from it; the sharing event publishes at
// once. Returns the stop.
export function startBridgeService(deps: ServiceDeps): () => void {
  let alive = true;
  const publish = () => deps.publisher.publishShare(deps.read());
  const tick = () => {
    if (!alive) return;
    if (isSharing()) void scanInbox((items) => applyInboxItems(items, deps), { ...deps.scan, saving: deps.saving, kept: deps.kept });
    publish();
  };
  const first = setTimeout(tick, firstTickMs);
  const every = setInterval(tick, tickMs);
  window.addEventListener(sharingEvent, publish);
  return () => {
    alive = false;
    clearTimeout(first);
    clearInterval(every);
    window.removeEventListener(sharingEvent, publish);
  };
}

export interface ManualInboxResult {
  n: number;
  failed: string[];
  off?: true;
}

declare global {
  interface Window {
    __veloraInbox?: (files: InboxFile[]) => Promise<ManualInboxResult>;
  }
}

// Outside the shell there is no inbox folder: files can be handed in through a window function instead. Nothing
// is read from or written to any folder. Returns the removal.
export function installManualInbox(
  deps: Pick<ServiceDeps, 'read' | 'mergeNotes' | 'makeId' | 'saving'> & { toHtml: (markdown: string) => string },
): () => void {
  window.__veloraInbox = async (files) => {
    if (!isSharing()) return { n: 0, failed: [], off: true };
    // Before the store's records are open nothing is taken; the caller hands the files in again later.
    if (deps.saving && !deps.saving()) return { n: 0, failed: [] };
    const given = Array.isArray(files)
      ? files.filter((f): f is InboxFile => typeof f?.name === 'string' && typeof f?.text === 'string')
      : [];
    const { items, unreadable, commit } = await selectNewItems(given, deps.toHtml);
    const applyFailed = items.length > 0 ? applyInboxItems(items, deps) : [];
    const failed = [...unreadable, ...applyFailed];
    commit(failed);
    return { n: items.length - applyFailed.length, failed };
  };
  return () => {
    delete window.__veloraInbox;
  };
}
