// 64 characters without the look-alikes l, I, O, 0 and 1. 2^32 is a multiple of 64, so v mod 64 is uniform.
export const passwordAlphabet = 'abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789!@#$%&*';
export const generatedLength = 18;

export type RandomWords = (count: number) => Uint32Array;

function cryptoWords(count: number): Uint32Array {
  return globalThis.crypto.getRandomValues(new Uint32Array(count));
}

export function generatePassword(random: RandomWords = cryptoWords): string {
  let out = '';
  for (const v of random(generatedLength)) out += passwordAlphabet[v % passwordAlphabet.length];
  return out;
}
