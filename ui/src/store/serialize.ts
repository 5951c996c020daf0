// Compact StoreData text, byte for byte what JSON.stringify gives, built from cached pieces. Records are replaced,
// never changed in place, so a record's JSON text can be kept by identity; a save after one change then only
// stringifies the replaced records and joins the rest.
import { collectionNames, type StoreData } from './types';

export class StoreSerializer {
  private records = new WeakMap<object, string>();
  private collections = new WeakMap<readonly unknown[], string>();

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

  private collection(items: readonly unknown[]): string {
    let text = this.collections.get(items);
    if (text === undefined) {
      // String concatenation lets the engine link the cached pieces instead of copying them up front.
      text = '[';
      for (let i = 0; i < items.length; i++) {
        if (i > 0) text += ',';
        text += this.record(items[i]);
      }
      text += ']';
      this.collections.set(items, text);
    }
    return text;
  }

  serialize(data: StoreData): string {
    let text = '{';
    collectionNames.forEach((name, i) => {
      text += `${i > 0 ? ',' : ''}"${name}":${this.collection(data[name])}`;
    });
    return `${text}}`;
  }
}
