// Values read from storage, a file or another process arrive untyped; this tells a plain object apart before any
// member is read.

export type LooseRecord = Record<string, unknown>;

// An array is an object too, but never a record.
export function isRecord(value: unknown): value is LooseRecord {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}
