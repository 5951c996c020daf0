// The stored form of a sealed text, apart from the cipher: the store checks records for it at start, and the cipher
// itself is needed only once a screen behind the lock seals or opens one.
export interface EncryptedBody {
  ct: string;
  iv: string;
  salt: string;
}

export function isEncryptedBody(value: unknown): value is EncryptedBody {
  if (typeof value !== 'object' || value === null) return false;
  const v = value as Record<string, unknown>;
  return typeof v.ct === 'string' && typeof v.iv === 'string' && typeof v.salt === 'string';
}
