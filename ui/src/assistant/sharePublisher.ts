// Publishes the share and index files while sharing is on and removes them once it is off. Each file is written
// only when its content differs from what this page last wrote with success; the work on one file runs in order,
// so a removal never races a write that started before it.
import { isDesktopShell } from '../desktop/shell';
import { readLocal, removeLocal, writeLocal } from '../desktop/localStore';
import type { Domain, Folder, Note } from '../store/types';
import { writeThroughTemporary, type BridgeFiles } from './bridgeFiles';
import { prettyText, samePieces, type Member } from './jsonPieces';
import { SharePieces } from './sharePieces';
import { isSharing } from './sharing';

export const shareFileName = 'paylasim.json';
export const indexFileName = 'dizin.json';
export const wasOnKey = 'velora:claude-was-on';

export interface ShareRecords {
  notes: readonly Note[];
  folders: readonly Folder[];
  domains: readonly Domain[];
}

type FileKey = 'share' | 'index';

const paths: Record<FileKey, string> = { share: shareFileName, index: indexFileName };

export interface PublisherOptions {
  files: BridgeFiles;
  toMarkdown: (html: string) => string;
  // How the index file names the inbox folder for an assistant that reads the folder itself.
  inboxFolder: () => string;
  now?: () => number;
  inShell?: () => boolean;
}

export class SharePublisher {
  private readonly pieces: SharePieces;
  private readonly written: Record<FileKey, Member[] | null> = { share: null, index: null };
  private readonly queues: Record<FileKey, Promise<unknown>> = { share: Promise.resolve(), index: Promise.resolve() };
  private readonly files: BridgeFiles;
  private readonly inboxFolder: () => string;
  private readonly now: () => number;
  private readonly inShell: () => boolean;

  constructor(options: PublisherOptions) {
    this.files = options.files;
    this.pieces = new SharePieces(options.toMarkdown);
    this.inboxFolder = options.inboxFolder;
    this.now = options.now ?? Date.now;
    this.inShell = options.inShell ?? isDesktopShell;
  }

  writeShareFile(notes: readonly Note[], folders: readonly Folder[], domains: readonly Domain[]): Promise<void> {
    return this.write('share', this.pieces.share(notes, folders, domains));
  }

  writeIndexFile(notes: readonly Note[], folders: readonly Folder[]): Promise<void> {
    return this.write('index', this.pieces.index(notes, folders, this.inboxFolder()));
  }

  // Resolves with whether every named file is gone; its remembered content is forgotten either way.
  async removeShareFiles(which: { share?: boolean; index?: boolean }): Promise<boolean> {
    const keys = (['share', 'index'] as const).filter((k) => which[k]);
    const outcomes = await Promise.all(
      keys.map((key) =>
        this.enqueue(key, async () => {
          this.written[key] = null;
          if (await this.files.remove(paths[key])) return true;
          // Renaming a file onto itself succeeds only while it is there: a removal that failed because the file
          // was already gone counts as done, one that left the file in place does not.
          return !(await this.files.rename(paths[key], paths[key]));
        }),
      ),
    );
    return outcomes.every(Boolean);
  }

  // One publishing step on the records as they are now. The builds run here; the file work is not awaited.
  publishShare(records: ShareRecords): void {
    if (!this.inShell()) return;
    if (isSharing()) void this.writeIndexFile(records.notes, records.folders);
    if (isSharing()) {
      writeLocal(wasOnKey, '1');
      void this.writeShareFile(records.notes, records.folders, records.domains);
    } else if (readLocal(wasOnKey)) {
      // The key stays until both files are really gone, so a failed removal is tried again at the next step;
      // it is not dropped either when sharing came back on while the removal ran.
      void this.removeShareFiles({ share: true, index: true }).then((gone) => {
        if (gone && !isSharing()) removeLocal(wasOnKey);
      });
    }
  }

  // Resolves once the file work started so far has ended.
  async settled(): Promise<void> {
    await Promise.all([this.queues.share, this.queues.index]);
  }

  private write(key: FileKey, members: Member[]): Promise<void> {
    if (samePieces(this.written[key], members)) return Promise.resolve();
    return this.enqueue(key, async () => {
      // An earlier write of the same content may have finished while this one waited.
      if (samePieces(this.written[key], members)) return;
      const text = prettyText(new Date(this.now()).toISOString(), members);
      if (await writeThroughTemporary(this.files, paths[key], text)) this.written[key] = members;
    });
  }

  private enqueue<T>(key: FileKey, work: () => Promise<T>): Promise<T> {
    const run = this.queues[key].then(work);
    this.queues[key] = run.catch(() => undefined);
    return run;
  }
}
