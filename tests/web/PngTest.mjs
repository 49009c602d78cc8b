// Checks of the PNG reader against small images written here with every row filter,
// and against broken or unsupported files. Run alone: node tests/web/PngTest.mjs
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';
import { crc32, decodePng, distinctColours, pixel } from './Png.mjs';

// Throws on the first check that fails.
export function checkPngDecoder() {
  computesKnownCrcs();
  decodesEveryFilterType();
  refusesWhatItCannotRead();
  readsPixelsAndCountsColours();
}

// The fixtures below are written with the same crc32, so it is checked against values
// published for CRC-32 and against the CRC that every PNG file ends with (IEND's).
function computesKnownCrcs() {
  const cases = [
    ['', 0x00000000],
    ['a', 0xe8b7be43],
    ['123456789', 0xcbf43926],
    ['The quick brown fox jumps over the lazy dog', 0x414fa339],
    ['IEND', 0xae426082],
  ];
  for (const [text, expected] of cases) {
    assert.equal(crc32(Buffer.from(text, 'latin1')), expected, `crc32 of ${JSON.stringify(text)}`);
  }
  // Every byte value, high bits included, through a plain Uint8Array as well.
  const bytes = Uint8Array.from({ length: 256 }, (_, i) => i);
  assert.equal(crc32(bytes), 0x29058c73, 'crc32 of the bytes 0 to 255');
  assert.equal(crc32(Buffer.alloc(32, 0xff)), 0xff6cab0b, 'crc32 of 32 bytes of 0xff');
}

// Full-range bytes make every filter wrap around; bytes of 0 to 3 make the Paeth
// predictor meet its ties.
function decodesEveryFilterType() {
  for (const channels of [3, 4]) {
    for (const bits of [8, 2]) {
      const width = 9;
      const height = 10; // two rows of each filter type
      const pixels = noise(width * height * channels, channels, bits);
      const png = encodePng({ width, height, channels, pixels, filterOfRow: (y) => y % 5 });
      const image = decodePng(png);
      assert.equal(image.width, width);
      assert.equal(image.height, height);
      assert.deepEqual(image.rgba, channels === 4 ? pixels : withOpaqueAlpha(pixels),
        `${channels}-channel image of ${bits}-bit values decodes to its pixels`);
    }
  }
}

function refusesWhatItCannotRead() {
  const good = () => encodePng({ width: 2, height: 2, channels: 3, pixels: noise(12, 3) });
  const cases = [
    ['not a PNG', () => Buffer.from('GIF89a and more bytes'), /signature/],
    ['palette colour type', () => encodePng({ width: 1, height: 1, channels: 1, colourType: 3, pixels: Buffer.alloc(1) }), /colour type 3/],
    ['16-bit depth', () => encodePng({ width: 1, height: 1, channels: 6, colourType: 6, bitDepth: 16, pixels: Buffer.alloc(6) }), /bit depth 16/],
    ['interlaced', () => encodePng({ width: 1, height: 1, channels: 3, interlace: 1, pixels: Buffer.alloc(3) }), /interlaced/],
    ['unknown filter', () => encodePng({ width: 1, height: 1, channels: 3, pixels: Buffer.alloc(3), filterOfRow: () => 5 }), /filter type 5/],
    ['cut short', () => good().subarray(0, 40), /truncated|past the end/],
    ['damaged chunk', () => flipByte(good(), 40), /bad CRC/],
    ['too little image data', () => encodePng({ width: 2, height: 2, channels: 3, pixels: Buffer.alloc(12), rawLengthDelta: -3 }), /expected 14/],
  ];
  for (const [name, make, message] of cases) {
    assert.throws(() => decodePng(make()), message, `refuses: ${name}`);
  }
}

function readsPixelsAndCountsColours() {
  // Rows: red red blue / green red red
  const pixels = Buffer.from([255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 0]);
  const image = decodePng(encodePng({ width: 3, height: 2, channels: 3, pixels }));
  assert.deepEqual(pixel(image, 2, 0), [0, 0, 255, 255]);
  assert.deepEqual(pixel(image, 0, 1), [0, 255, 0, 255]);
  assert.throws(() => pixel(image, 3, 0), RangeError);
  assert.equal(distinctColours(image), 3);
  assert.equal(distinctColours(image, 2), 2, 'the grid of step 2 sees (0,0) and (2,0) only');
}

// Pseudo-random bytes of the given number of bits (alpha kept in the upper half).
function noise(length, channels, bits = 8) {
  const bytes = Buffer.alloc(length);
  let state = 12345;
  for (let i = 0; i < length; i++) {
    state = (state * 1103515245 + 12345) >>> 0;
    const value = state >>> (32 - bits);
    bytes[i] = i % channels === 3 ? 255 - (value >> 1) : value;
  }
  return bytes;
}

function withOpaqueAlpha(rgb) {
  const rgba = Buffer.alloc((rgb.length / 3) * 4, 0xff);
  for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) rgb.copy(rgba, j, i, i + 3);
  return rgba;
}

function flipByte(buffer, at) {
  const copy = Buffer.from(buffer);
  copy[at] ^= 0xff;
  return copy;
}

// A minimal PNG writer for the fixtures: filters each row with filterOfRow(y).
function encodePng({ width, height, channels, pixels, filterOfRow = () => 0, colourType,
  bitDepth = 8, interlace = 0, rawLengthDelta = 0 }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = bitDepth;
  header[9] = colourType ?? { 3: 2, 4: 6 }[channels];
  header[12] = interlace;
  const stride = width * channels;
  const rows = [];
  for (let y = 0; y < height; y++) {
    const row = pixels.subarray(y * stride, (y + 1) * stride);
    const prev = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    const filter = filterOfRow(y);
    rows.push(Buffer.from([filter]), filterRow(filter, row, prev, channels));
  }
  const raw = Buffer.concat(rows);
  const idat = zlib.deflateSync(raw.subarray(0, raw.length + rawLengthDelta));
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return Buffer.concat([signature, chunk('IHDR', header), chunk('IDAT', idat), chunk('IEND', Buffer.alloc(0))]);
}

function filterRow(filter, row, prev, bpp) {
  const out = Buffer.alloc(row.length);
  for (let i = 0; i < row.length; i++) {
    const a = i >= bpp ? row[i - bpp] : 0;
    const b = prev[i];
    const c = i >= bpp ? prev[i - bpp] : 0;
    const predicted = [0, a, b, (a + b) >> 1, paethOf(a, b, c)][filter] ?? 0;
    out[i] = (row[i] - predicted) & 0xff;
  }
  return out;
}

function paethOf(a, b, c) {
  const p = a + b - c;
  const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  checkPngDecoder();
  console.log('PNG reader: ok');
}
