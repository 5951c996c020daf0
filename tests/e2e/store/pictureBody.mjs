// Note bodies with pasted pictures as the editor keeps them: PNGs of noise (they do not compress) inside the body
// as data URLs, after some paragraphs of text.
import { deflateSync } from 'node:zlib';

import { manyNotes } from './noteStore.mjs';

const crcTable = Array.from({ length: 256 }, (_, i) => {
  let c = i;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (buf) => {
  let c = 0xffffffff;
  for (const byte of buf) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}
function noisePng(side, seed) {
  const row = 1 + side * 3;
  const raw = Buffer.alloc(row * side);
  let x = seed * 2654435761 || 1;
  for (let i = 0; i < raw.length; i++) {
    if (i % row === 0) continue;
    x ^= x << 13;
    x ^= x >>> 17;
    x ^= x << 5;
    raw[i] = x & 0xff;
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(side, 4);
  header[8] = 8;
  header[9] = 2;
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return Buffer.concat([signature, chunk('IHDR', header), chunk('IDAT', deflateSync(raw, { level: 0 })), chunk('IEND', Buffer.alloc(0))]);
}
// Text first (typed at its end), then four pictures sharing `chars` characters.
export function pictureBody(chars) {
  const text = manyNotes(1, 1600)[0].body.repeat(4);
  const each = (chars - text.length) / 4;
  // Base64 takes 4 characters for 3 bytes; the PNG adds a byte a row and some 60 bytes around.
  const side = Math.max(8, Math.floor(Math.sqrt((each * 3) / 4 / 3)));
  const pictures = Array.from({ length: 4 }, (_, i) => `<img src="data:image/png;base64,${noisePng(side, i + 1).toString('base64')}"><p>görsel</p>`);
  return text + pictures.join('');
}
