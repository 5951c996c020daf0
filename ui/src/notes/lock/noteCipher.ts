// A locked note's body at rest: AES-GCM under a key derived from the note's own password, with a fresh salt and IV on
// every write (the sealed-text module draws both).
import { bytesToBase64 } from '../../crypto/base64';
import {
  deriveSealKey,
  deriveSpareKey,
  openSealedText,
  sealText,
  sealWithSpareNow,
  type EncryptedBody,
  type SpareSealKey,
} from '../../crypto/sealedText';

export const noteKeyIterations = 150_000;

export function deriveNoteKey(password: string, salt: Uint8Array): Promise<CryptoKey> {
  return deriveSealKey(password, bytesToBase64(salt), noteKeyIterations);
}

// Rejects only when Web Crypto itself fails.
export function encryptText(text: string, password: string): Promise<EncryptedBody> {
  return sealText(text, password, noteKeyIterations);
}

// Null for a wrong password, a damaged member or Base64 that does not decode; never a rejection.
export function decryptText(enc: EncryptedBody, password: string): Promise<string | null> {
  return openSealedText(enc, password, noteKeyIterations);
}

// A key with its own fresh salt, derived ahead for one sealing that must finish before the page ends.
export function spareNoteKey(password: string): Promise<SpareSealKey> {
  return deriveSpareKey(password, noteKeyIterations);
}

export function encryptTextNow(text: string, key: SpareSealKey): EncryptedBody {
  return sealWithSpareNow(text, key);
}
