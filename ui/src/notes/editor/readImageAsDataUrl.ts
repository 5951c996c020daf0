import { bytesToBase64 } from '../../crypto/base64';

// Reads the whole file; the callback gets "data:<type>;base64,<bytes>" once, or is never called when the read fails.
export function readImageAsDataUrl(file: Blob, callback: (dataUrl: string) => void): void {
  file.arrayBuffer().then(
    (buffer) => callback(`data:${file.type};base64,${bytesToBase64(new Uint8Array(buffer))}`),
    () => {},
  );
}

export function imageFilesOf(files: FileList | readonly File[] | null | undefined): File[] {
  return Array.from(files ?? []).filter((file) => file.type.startsWith('image/'));
}
