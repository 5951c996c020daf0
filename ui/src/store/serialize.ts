// Compact StoreData text, byte for byte what JSON.stringify gives, built from cached pieces. Records are replaced,
// never changed in place, so a record's JSON text can be kept by identity; a save after one change then only
// stringifies the replaced records. The pieces are joined once into one flat text: a text grown by repeated
// concatenation would have to be flattened again by local storage, which costs another copy of the whole store.
import type { StoreData } from './types';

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
