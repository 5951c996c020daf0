// Notes whose body carries pasted pictures, as the editor stores them: each picture a PNG of noise (so it does not
// compress) inside the body as a data URL, between paragraphs of text. The same text in every size, so two such
// notes differ by their pictures alone.
import { crc32, deflateSync } from 'node:zlib';
import { benchNote } from './data.mjs';

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

// A square RGB PNG of side `side` filled with a seeded noise.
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

// The body of about `chars` characters: 20 paragraphs of text (about 25 K characters) and the rest in pictures of
// at most 500 K characters each. Its last paragraph ends with the word "SON", so a reader knows the whole body drew.
export function imageBody(chars) {
  const text = Array.from({ length: 10 }, (_, i) => benchNote(i).body).join('');
  const pictures = [];
  let left = chars - text.length;
  for (let seed = 1; left > 1000; seed++) {
    const target = Math.min(left, 500_000);
    // Base64 takes 4 characters for 3 bytes; each row of the picture is 3 bytes a pixel and one filter byte.
    const side = Math.max(8, Math.floor(Math.sqrt((target * 3) / 4 / 3)));
    const src = `data:image/png;base64,${noisePng(side, seed).toString('base64')}`;
    pictures.push(`<img src="${src}">`);
    left -= src.length + 12;
  }
  const half = Math.floor(text.length / 2);
  const cut = text.indexOf('<h2>', half);
  return `${text.slice(0, cut)}${pictures.join('<p>görsel</p>')}${text.slice(cut)}<p>SON</p>`;
}

export function imageNote(id, chars) {
  return { ...benchNote(0), id, title: `Görselli not ${id}`, body: imageBody(chars) };
}
