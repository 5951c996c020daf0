// The two AI clients the tool server can be registered with, and the native commands that do it.
import { invoke } from '../desktop/shell';

export type ClientKey = 'desktop' | 'code';
export type ClientAction = 'status' | 'link' | 'unlink';
// "" until the client's first answer arrives, or when it never does.
export type ClientStatus = '' | 'not-installed' | 'linked' | 'stale' | 'unlinked';

export const clientKeys: readonly ClientKey[] = ['desktop', 'code'];

export const clientCommands = { desktop: 'claude_desktop', code: 'claude_code' } as const;

export const clientNames: Record<ClientKey, string> = { desktop: 'Claude Desktop', code: 'Claude Code' };

// Turkish; shown through translate.
export const clientSubtitles: Record<ClientKey, string> = {
  desktop: 'Bu bilgisayardaki Claude uygulaması',
  code: 'VS Code, Cursor ya da terminaldeki Claude',
};

export const clientDownloadPages: Record<ClientKey, string> = {
  desktop: 'https://claude.com/download',
  code: 'https://claude.com/product/claude-code',
};

export const linkedMessages: Record<ClientKey, string> = {
  desktop: "Bağlandı. Claude Desktop'tan tamamen çık (Ctrl+Q) ve yeniden aç.",
  code: 'Bağlandı. Yeni bir Claude Code oturumu aç.',
};

export const statusLabels: Record<Exclude<ClientStatus, ''>, string> = {
  'not-installed': 'Yüklü değil',
  linked: 'Bağlı',
  stale: 'Yeniden bağlanmalı',
  unlinked: 'Bağlı değil',
};

function asStatus(text: string): ClientStatus {
  return text in statusLabels ? (text as ClientStatus) : '';
}

// Resolves with the client's status; rejects with the shell's error text. Outside the shell it always fails.
export async function assistantCommand(client: ClientKey, action: ClientAction): Promise<ClientStatus> {
  return asStatus(await invoke(clientCommands[client], { action }));
}
