// Stored records come from local storage, the backup file or a restored export, any of which may have been written
// by an older build or edited by hand. Each member is read through its type, so no reader of a record meets a
// missing title or a numeric tag list: a member of the wrong type reads as its default (a number in a text member
// as its digits), unknown members stay as they are, and a record that needs no change keeps its identity (the save
// path caches records by identity).
import { isEncryptedBody } from '../crypto/sealedText';
import type { CollectionName, StoreData } from './types';

type Loose = Record<string, unknown>;
// The value itself when it has the member's type, else the member's default.
type Reader = (value: unknown) => unknown;

function isRecord(value: unknown): value is Loose {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

// A number where a text belongs (a hand-edited password or title) keeps its digits rather than being lost.
const text: Reader = (v) => (typeof v === 'string' ? v : typeof v === 'number' && Number.isFinite(v) ? String(v) : '');
const textOrNull: Reader = (v) => (typeof v === 'string' ? v : null);
const number: Reader = (v) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
const numberOrNull: Reader = (v) => (typeof v === 'number' && Number.isFinite(v) ? v : null);
const wholeNumber: Reader = (v) => (Number.isInteger(v) ? v : 0);
const bool: Reader = (v) => (typeof v === 'boolean' ? v : false);
const sealedOrNull: Reader = (v) => (isEncryptedBody(v) ? v : null);
const sealedOrText: Reader = (v) => (isEncryptedBody(v) ? v : text(v));

const texts: Reader = (v) => {
  if (!Array.isArray(v)) return [];
  return v.every((item) => typeof item === 'string') ? v : v.filter((item) => typeof item === 'string');
};

// A value outside its set reads as the given default, which is what a new record starts with.
function oneOf(values: readonly string[], fallback: string): Reader {
  return (v) => (typeof v === 'string' && values.includes(v) ? v : fallback);
}

const currency = oneOf(['USD', 'TRY', 'EUR'], 'USD');
const owner = oneOf(['bizde', 'müşteride', 'yok'], 'yok');

interface Shape {
  members: Readonly<Record<string, Reader>>;
  // Members a stored record may lack: left absent, and only a present value of the wrong type is replaced.
  optional?: ReadonlySet<string>;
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
    optional: new Set(['deletedAt', 'ext']),
  },
  folders: { members: { id: text, name: text, parentId: textOrNull } },
  domains: {
    members: {
      id: wholeNumber,
      name: text,
      registrar: textOrNull,
      domainOwner: owner,
      domainPrice: number,
      domainCurrency: currency,
      domainDate: textOrNull,
      hostingProvider: textOrNull,
      hostingOwner: owner,
      hostingPrice: number,
      hostingCurrency: currency,
      hostingDate: textOrNull,
      mailProvider: textOrNull,
      mailOwner: owner,
      mailPrice: number,
      mailCurrency: currency,
      mailDate: textOrNull,
      notes: text,
      whatsapp: text,
      nameservers: text,
      ip: text,
      panelUrl: text,
    },
  },
  finance: {
    members: {
      id: text,
      kind: oneOf(['income', 'expense'], 'income'),
      amount: number,
      currency: oneOf(['TRY', 'USD', 'EUR'], 'TRY'),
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

function readRecord(record: Loose, shape: Shape): Loose {
  let out: Loose | null = null;
  for (const name of Object.keys(shape.members)) {
    const present = Object.prototype.hasOwnProperty.call(record, name);
    if (!present && shape.optional?.has(name)) continue;
    const value = present ? record[name] : undefined;
    const read = shape.members[name](value);
    if (present && read === value) continue;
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
  const out: Loose[] = [];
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
