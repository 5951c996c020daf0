// Stored records come from local storage, the backup file or a restored export, any of which may have been written
// by an older build, by the bulk import or edited by hand. They are kept as they were stored: a member is changed
// only when its value is of a type that would make a reader fail (a number in a text member keeps its digits as
// text, anything else there reads as the empty text). Absent members stay absent, null stays null, a text outside
// a member's set of values (a currency, an owner, a kind) stays as written, and unknown members stay; the screens
// take an absent or null member as its default, and an unknown value as the default where they compute with it. A
// record that needs no change keeps its identity (the save path caches records by identity).
import { isRecord, type LooseRecord } from '../base/looseRecord';
import { isEncryptedBody } from '../crypto/sealedText';
import type { CollectionName, Domain, StoreData } from './types';

// The value itself when it has the member's type, else what a reader can take; never called for null or absent.
type Reader = (value: unknown) => unknown;

const isFiniteNumber = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

// A number where a text belongs (a hand-edited password or title) keeps its digits rather than being lost.
const text: Reader = (v) => (typeof v === 'string' ? v : isFiniteNumber(v) ? String(v) : '');
const textOrNull: Reader = (v) => (typeof v === 'string' ? v : isFiniteNumber(v) ? String(v) : null);
const number: Reader = (v) => (isFiniteNumber(v) ? v : 0);
const numberOrNull: Reader = (v) => (isFiniteNumber(v) ? v : null);
const wholeNumber: Reader = (v) => (Number.isInteger(v) ? v : 0);
const bool: Reader = (v) => (typeof v === 'boolean' ? v : false);
const sealedOrNull: Reader = (v) => (isEncryptedBody(v) ? v : null);
const sealedOrText: Reader = (v) => (isEncryptedBody(v) ? v : text(v));

const texts: Reader = (v) => {
  if (!Array.isArray(v)) return [];
  return v.every((item) => typeof item === 'string') ? v : v.filter((item) => typeof item === 'string');
};

// Any text is kept, also one outside the known values; a value that is no text reads as the new record's value.
function textOf(fallback: string): Reader {
  return (v) => (typeof v === 'string' ? v : fallback);
}

const currency = textOf('USD');

interface Shape {
  members: Readonly<Record<string, Reader>>;
}

const shapes: Readonly<Record<CollectionName, Shape>> = {
  notes: {
    members: {
      id: text,
      title: text,
      body: text,
      tags: texts,
      pinned: bool,
      locked: bool,
      enc: sealedOrNull,
      deleted: bool,
      archived: bool,
      reminder: textOrNull,
      color: textOrNull,
      folderId: textOrNull,
      updated: number,
      deletedAt: numberOrNull,
      ext: wholeNumber,
    },
  },
  folders: { members: { id: text, name: text, parentId: textOrNull } },
  domains: {
    members: {
      id: wholeNumber,
      name: text,
      registrar: textOrNull,
      domainOwner: textOf('bizde'),
      domainPrice: number,
      domainCurrency: currency,
      domainDate: textOrNull,
      hostingProvider: textOrNull,
      hostingOwner: textOf('yok'),
      hostingPrice: number,
      hostingCurrency: currency,
      hostingDate: textOrNull,
      mailProvider: textOrNull,
      mailOwner: textOf('yok'),
      mailPrice: number,
      mailCurrency: currency,
      mailDate: textOrNull,
      notes: text,
      whatsapp: text,
      nameservers: textOrNull,
      ip: textOrNull,
      panelUrl: textOrNull,
    },
  },
  finance: {
    members: {
      id: text,
      kind: textOf('income'),
      amount: number,
      currency: textOf('TRY'),
      category: text,
      note: text,
      client: text,
      date: text,
    },
  },
  bookmarks: { members: { id: text, title: text, url: text, group: text, note: text } },
  vault: { members: { id: text, title: text, username: text, password: sealedOrText, url: text, note: text } },
  work: { members: { id: text, date: text, start: number, seconds: number, note: text } },
};

function readRecord(record: LooseRecord, shape: Shape): LooseRecord {
  let out: LooseRecord | null = null;
  for (const name of Object.keys(shape.members)) {
    if (!Object.prototype.hasOwnProperty.call(record, name)) continue;
    const value = record[name];
    if (value === null) continue;
    const read = shape.members[name](value);
    if (read === value) continue;
    out ??= { ...record };
    out[name] = read;
  }
  return out ?? record;
}

// The collection's records read through their types, entries that are not objects dropped; null when the value
// is not an array. The same array comes back when every record was already sound.
export function readCollection<K extends CollectionName>(name: K, value: unknown): StoreData[K] | null {
  if (!Array.isArray(value)) return null;
  const shape = shapes[name];
  let changed = false;
  const out: LooseRecord[] = [];
  for (const item of value) {
    if (!isRecord(item)) {
      changed = true;
      continue;
    }
    const read = readRecord(item, shape);
    if (read !== item) changed = true;
    out.push(read);
  }
  return (changed ? out : value) as StoreData[K];
}

const currencyMembers = ['domainCurrency', 'hostingCurrency', 'mailCurrency'] as const;

// Domains read from local storage at start get "USD" for a currency member that is absent or null; a currency
// outside the three stays as written. Same array when nothing was missing.
export function withCurrencyDefaults(domains: Domain[]): Domain[] {
  let changed = false;
  const out = domains.map((domain) => {
    const d = domain as unknown as LooseRecord;
    if (currencyMembers.every((name) => d[name] !== undefined && d[name] !== null)) return domain;
    changed = true;
    const filled: LooseRecord = { ...d };
    for (const name of currencyMembers) filled[name] ??= 'USD';
    return filled as unknown as Domain;
  });
  return changed ? out : domains;
}
