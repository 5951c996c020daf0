// The identity of a full store text, which a journal names to say what it applies to: the text's length and a
// 32-bit FNV-1a hash of its UTF-16 code units.
export function textTag(text: string): string {
  const hash = new TextHash();
  hash.add(text);
  return hash.tag;
}

// The same tag fed piece by piece: the pieces of a text, in order, give the tag of the whole text.
export class TextHash {
  private hash = 0x811c9dc5;
  private length = 0;

  add(piece: string): void {
    let hash = this.hash;
    for (let i = 0; i < piece.length; i++) {
      hash ^= piece.charCodeAt(i);
      hash = Math.imul(hash, 0x01000193);
    }
    this.hash = hash;
    this.length += piece.length;
  }

  get tag(): string {
    return `${this.length}:${(this.hash >>> 0).toString(36)}`;
  }
}
