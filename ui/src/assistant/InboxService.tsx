// The front end's half of the assistant bridge while the app is unlocked: publishes the share files, imports
// the inbox, and removes the files once sharing is switched off. Draws nothing.
import { useEffect } from 'react';
import { isDesktopShell } from '../desktop/shell';
import { htmlToMarkdown, markdownToHtml } from '../markdown';
import { makeId } from '../store/records/model';
import { useStoreOps, useStoreReader, useStoreValue } from '../store/StoreProvider';
import { shellFiles } from './bridgeFiles';
import { installManualInbox, publishDelayMs, startBridgeService, type StoreRecords } from './bridgeService';
import { inboxFolderText, learnInboxFolder } from './inboxLocation';
import { keptWaitMs } from './inboxScan';
import { SharePublisher } from './sharePublisher';
import { isSharing } from './sharing';

// One for the page: what it last wrote survives a lock and an unlock.
const publisher = new SharePublisher({ files: shellFiles, toMarkdown: htmlToMarkdown, inboxFolder: inboxFolderText });
const scan = { files: shellFiles, toHtml: markdownToHtml };

export function InboxService() {
  const notes = useStoreValue((s) => s.notes);
  const folders = useStoreValue((s) => s.folders);
  const domains = useStoreValue((s) => s.domains);
  const { mergeNotes, recordsSaving, changesKept } = useStoreOps();
  const readStore = useStoreReader();

  useEffect(() => {
    const read = (): StoreRecords => {
      const s = readStore();
      return { notes: s.notes, folders: s.folders, domains: s.domains };
    };
    const deps = { read, mergeNotes, makeId, saving: recordsSaving, kept: () => changesKept(keptWaitMs) };
    if (!isDesktopShell()) return installManualInbox({ ...deps, toHtml: markdownToHtml });
    void learnInboxFolder();
    return startBridgeService({ ...deps, publisher, scan });
  }, [readStore, mergeNotes, recordsSaving, changesKept]);

  // A burst of edits publishes once, 1.5 s after the last one.
  useEffect(() => {
    if (!isDesktopShell() || !isSharing()) return;
    const timer = setTimeout(() => publisher.publishShare({ notes, folders, domains }), publishDelayMs);
    return () => clearTimeout(timer);
  }, [notes, folders, domains]);

  return null;
}
