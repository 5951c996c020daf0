// The one module that talks to the desktop shell's command bridge. Every command the front end sends is listed in
// ShellCommands with its arguments and result; nothing else touches window.__VELORA__.

export interface FileFilter {
  name: string;
  extensions: string[];
}

// Paths are relative to the application-data folder unless they are absolute paths a save dialog returned.
interface PathArgs {
  path: string;
}

export interface DirEntry {
  name: string;
  isFile: boolean;
  isDirectory: boolean;
  isSymlink: boolean;
}

export interface FileStat {
  isFile: boolean;
  isDirectory: boolean;
  isSymlink: boolean;
  size: number;
  // Milliseconds since the epoch, or null when the system does not report it.
  mtime: number | null;
}

export interface UpdateDescriptor {
  // Handle of the offered update, passed back to download_and_install.
  rid: number;
  version: string;
  currentVersion: string;
  date: string | null;
  body: string | null;
}

export type MessageKind = 'info' | 'warning' | 'error';

export interface ShellTexts {
  ok: string;
  cancel: string;
  cut: string;
  copy: string;
  paste: string;
  pasteAsPlainText: string;
  delete: string;
  selectAll: string;
  save: string;
  print: string;
}

export interface RecordsRead {
  records: unknown;
  tag: string;
}

export interface ShellCommands {
  'plugin:fs|mkdir': { args: PathArgs & { recursive?: boolean }; result: null };
  // With `append` the text is added at the end of the file (made if missing) instead of replacing it.
  'plugin:fs|write_text_file': { args: PathArgs & { data: string; append?: boolean }; result: null };
  // A file larger than `limit` bytes (a whole number, at most 1 GiB, the default) is refused without being read.
  // With `records`, a file that is one JSON object comes as that object and the store's tag of its text, so the
  // page parses a large records file once; any other file comes as its text.
  'plugin:fs|read_text_file': { args: PathArgs & { limit?: number; records?: boolean }; result: string | RecordsRead };
  'plugin:fs|read_dir': { args: PathArgs; result: DirEntry[] };
  'plugin:fs|stat': { args: PathArgs; result: FileStat };
  'plugin:fs|remove': { args: PathArgs; result: null };
  'plugin:fs|rename': { args: { oldPath: string; newPath: string }; result: null };
  'plugin:dialog|save': { args: { defaultPath?: string; filters?: FileFilter[] }; result: string | null };
  'plugin:dialog|message': {
    args: { message: string; title?: string; kind?: MessageKind; okLabel?: string; cancelLabel?: string };
    // The label of the pressed button.
    result: string;
  };
  'plugin:opener|open_url': { args: { url: string }; result: null };
  'plugin:autostart|enable': { args: Record<string, never>; result: null };
  'plugin:autostart|disable': { args: Record<string, never>; result: null };
  'plugin:autostart|is_enabled': { args: Record<string, never>; result: boolean };
  'plugin:updater|check': { args: Record<string, never>; result: UpdateDescriptor | null };
  'plugin:updater|download_and_install': { args: { rid: number }; result: null };
  'plugin:process|restart': { args: Record<string, never>; result: null };
  'plugin:process|exit': { args: { code: number }; result: null };
  'plugin:app|version': { args: Record<string, never>; result: string };
  'plugin:window|start_dragging': { args: Record<string, never>; result: null };
  'plugin:window|internal_toggle_maximize': { args: Record<string, never>; result: null };
  // Whether the desktop has a fingerprint reader with an enrolled finger, which biometric_auth then asks.
  'plugin:biometric|is_available': { args: Record<string, never>; result: boolean };
  biometric_auth: { args: { reason: string }; result: boolean };
  set_tray_tooltip: { args: { text: string }; result: null };
  // The language the page shows, and the shell's own texts in it (its dialogs' buttons, the edit menu).
  set_shell_language: { args: { lang: 'tr' | 'en'; texts: ShellTexts }; result: null };
  claude_desktop: { args: { action: 'status' | 'link' | 'unlink' }; result: string };
  claude_code: { args: { action: 'status' | 'link' | 'unlink' }; result: string };
  mcp_command: { args: Record<string, never>; result: string };
  app_data_folder: { args: Record<string, never>; result: string };
  // The picture on the desktop's clipboard as a data URL, or null when it holds none.
  clipboard_image: { args: Record<string, never>; result: string | null };
}

export type ShellCommand = keyof ShellCommands;

interface VeloraBridge {
  invoke(cmd: string, args?: unknown): Promise<unknown>;
}

function bridge(): VeloraBridge | undefined {
  const candidate = (globalThis as { __VELORA__?: VeloraBridge }).__VELORA__;
  return candidate && typeof candidate.invoke === 'function' ? candidate : undefined;
}

// True only inside the shell's web view, where the shell has installed the bridge object.
export function isDesktopShell(): boolean {
  return bridge() !== undefined;
}

// Rejects with the shell's plain error text (a string, never an Error); outside the shell with "not available".
export async function invoke<K extends ShellCommand>(
  cmd: K,
  ...args: ShellCommands[K]['args'] extends Record<string, never> ? [] : [ShellCommands[K]['args']]
): Promise<ShellCommands[K]['result']> {
  const b = bridge();
  if (!b) return Promise.reject('not available');
  return (await b.invoke(cmd, args[0] ?? {})) as ShellCommands[K]['result'];
}

// Whether a rejection of invoke says the file is not there. The file service ends its refusal with the system's text
// for a missing file; this is the one place that reads that text.
export function isMissingFileError(error: unknown): boolean {
  return typeof error === 'string' && error.endsWith('No such file or directory');
}

// For the yes-or-no questions: true only when the shell answers true; outside the shell, and on any failure, false.
export async function shellAnswersYes<K extends ShellCommand>(
  cmd: K,
  ...args: ShellCommands[K]['args'] extends Record<string, never> ? [] : [ShellCommands[K]['args']]
): Promise<boolean> {
  try {
    return (await invoke(cmd, ...args)) === true;
  } catch {
    return false;
  }
}
