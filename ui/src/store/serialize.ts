// Compact StoreData text, byte for byte what JSON.stringify gives, built from cached pieces. Records are replaced,
// never changed in place, so a record's JSON text can be kept by identity; a save after one change then only
// stringifies the replaced records. The pieces are joined once into one flat text: a text grown by repeated
// concatenation would have to be flattened again by local storage, which costs another copy of the whole store.
import { collectionNames, type StoreData } from './types';

export class StoreSerializer {
  private records = new WeakMap<object, string>();

  private record(value: unknown): string {
    if (typeof value !== 'object' || value === null) return JSON.stringify(value) ?? 'null';
    let text = this.records.get(value);
    if (text === undefined) {
      // An entry that stringifies to nothing (a function, say) stands as null inside an array, as in JSON.stringify.
      text = JSON.stringify(value) ?? 'null';
      this.records.set(value, text);
    }
    return text;
  }

  serialize(data: StoreData): string {
    const pieces: string[] = ['{'];
    collectionNames.forEach((name, i) => {
      pieces.push(i > 0 ? `,"${name}":[` : `"${name}":[`);
      const items = data[name];
      for (let j = 0; j < items.length; j++) {
        if (j > 0) pieces.push(',');
        pieces.push(this.record(items[j]));
      }
      pieces.push(']');
    });
    pieces.push('}');
    return pieces.join('');
  }
}
