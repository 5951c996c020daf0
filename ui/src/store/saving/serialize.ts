// Compact StoreData text, byte for byte what JSON.stringify gives, built from cached pieces. Records are replaced,
// never changed in place, so a record's JSON text can be kept by identity; a save after one change then only
// stringifies the replaced records. The pieces are joined once into one flat text: a text grown by repeated
// concatenation would have to be flattened again by local storage, which costs another copy of the whole store.
import { TextHash } from './textHash';
import type { StoreData } from '../types';

export class StoreSerializer {
  private records = new WeakMap<object, string>();

  // One record's JSON text, from the cache when the record was written before.
  recordText(value: unknown): string {
    if (typeof value !== 'object' || value === null) return JSON.stringify(value) ?? 'null';
    let text = this.records.get(value);
    if (text === undefined) {
      // An entry that stringifies to nothing (a function, say) stands as null inside an array, as in JSON.stringify.
      text = JSON.stringify(value) ?? 'null';
      this.records.set(value, text);
    }
    return text;
  }

  // The members in the order the object has them (the saved file's order comes from its owner).
  serialize(data: StoreData): string {
    const pieces: string[] = ['{'];
    (Object.keys(data) as (keyof StoreData)[]).forEach((name, i) => {
      pieces.push(i > 0 ? `,"${name}":[` : `"${name}":[`);
      const items = data[name];
      for (let j = 0; j < items.length; j++) {
        if (j > 0) pieces.push(',');
        pieces.push(this.recordText(items[j]));
      }
      pieces.push(']');
    });
    pieces.push('}');
    return pieces.join('');
  }
}

// The text of serialize() built a slice of about `sliceChars` characters at a time, with its tag, so that a large
// store is written in short tasks: each step() joins the next records into one flat slice and hashes it. The
// slices are joined in one more step, or in the last one when the whole text is no longer than a slice. Records
// are read from the data as it was when the slices began.
export class TextInSlices {
  private readonly names: (keyof StoreData)[];
  private readonly slices: string[] = ['{'];
  private readonly hash = new TextHash();
  private collection = 0;
  // -1: the collection's opening is next.
  private item = -1;
  private joined: string | null = null;

  constructor(
    private readonly serializer: StoreSerializer,
    private readonly data: StoreData,
    private readonly sliceChars: number,
  ) {
    this.names = Object.keys(data) as (keyof StoreData)[];
    this.hash.add('{');
  }

  get done(): boolean {
    return this.joined !== null;
  }

  // The characters built so far.
  get length(): number {
    return this.joined?.length ?? this.lengthSoFar;
  }

  private lengthSoFar = 1;

  // One short piece of the work.
  step(): void {
    if (this.joined !== null) return;
    if (this.collection < this.names.length) {
      this.addSlice();
      if (this.collection < this.names.length || this.lengthSoFar > this.sliceChars) return;
    }
    this.slices.push('}');
    this.hash.add('}');
    this.joined = this.slices.join('');
    this.slices.length = 0;
  }

  private addSlice(): void {
    const pieces: string[] = [];
    let chars = 0;
    while (chars < this.sliceChars && this.collection < this.names.length) {
      const name = this.names[this.collection];
      const items = this.data[name];
      let piece: string;
      if (this.item < 0) {
        piece = this.collection > 0 ? `,"${name}":[` : `"${name}":[`;
        this.item = 0;
      } else if (this.item < items.length) {
        const text = this.serializer.recordText(items[this.item]);
        piece = this.item > 0 ? ',' + text : text;
        this.item++;
      } else {
        piece = ']';
        this.collection++;
        this.item = -1;
      }
      pieces.push(piece);
      chars += piece.length;
    }
    const slice = pieces.join('');
    this.hash.add(slice);
    this.slices.push(slice);
    this.lengthSoFar += slice.length;
  }

  get text(): string {
    if (this.joined === null) throw new Error('the store text is not finished');
    return this.joined;
  }

  get tag(): string {
    return this.hash.tag;
  }
}
