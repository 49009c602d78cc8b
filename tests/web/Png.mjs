// Reads the PNG files the browser hands back as screenshots: 8-bit RGB or RGBA,
// not interlaced. Anything else is refused with an Error saying what it is.
import zlib from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const CHANNELS = { 2: 3, 6: 4 }; // colour type → bytes per pixel at 8 bits

// The CRC-32 of PNG chunks (and zlib, gzip): reflected polynomial 0xEDB88320, one table
// entry per byte value. Computed here because node's zlib.crc32 is newer than Debian 12's
// node (18).
const CRC_TABLE = Uint32Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c;
});

// The CRC-32 of the bytes (a Buffer or Uint8Array), as an unsigned 32-bit number.
export function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// Returns { width, height, rgba } with rgba a Buffer of width*height*4 bytes.
export function decodePng(buffer) {
  const chunks = readChunks(buffer);
  const header = readHeader(chunks);
  const idat = chunks.filter((c) => c.type === 'IDAT').map((c) => c.data);
  if (idat.length === 0) throw new Error('PNG: no IDAT chunk');
  let raw;
  try {
    raw = zlib.inflateSync(Buffer.concat(idat));
  } catch (e) {
    throw new Error(`PNG: image data does not inflate: ${e.message}`);
  }
  const pixels = unfilter(raw, header);
  return { width: header.width, height: header.height, rgba: toRgba(pixels, header) };
}

// [r, g, b, a] of the pixel at (x, y).
export function pixel(image, x, y) {
  if (!Number.isInteger(x) || !Number.isInteger(y) ||
      x < 0 || y < 0 || x >= image.width || y >= image.height) {
    throw new RangeError(`pixel (${x}, ${y}) is outside the ${image.width}x${image.height} image`);
  }
  const at = (y * image.width + x) * 4;
  return [...image.rgba.subarray(at, at + 4)];
}

// How many different colours the pixels on a grid of the given step have.
export function distinctColours(image, step = 1) {
  if (!(step >= 1)) throw new RangeError(`step must be at least 1, not ${step}`);
  const seen = new Set();
  for (let y = 0; y < image.height; y += step) {
    for (let x = 0; x < image.width; x += step) {
      seen.add(image.rgba.readUInt32BE((y * image.width + x) * 4));
    }
  }
  return seen.size;
}

function readChunks(buffer) {
  if (buffer.length < 8 || !buffer.subarray(0, 8).equals(SIGNATURE)) {
    throw new Error('PNG: bad signature, not a PNG file');
  }
  const chunks = [];
  let at = 8;
  while (at < buffer.length) {
    if (at + 12 > buffer.length) throw new Error(`PNG: truncated chunk header at byte ${at}`);
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const end = at + 12 + length;
    if (end > buffer.length) throw new Error(`PNG: chunk ${type} runs past the end of the file`);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (crc32(buffer.subarray(at + 4, at + 8 + length)) !== buffer.readUInt32BE(end - 4)) {
      throw new Error(`PNG: chunk ${type} has a bad CRC`);
    }
    chunks.push({ type, data });
    if (type === 'IEND') return chunks;
    at = end;
  }
  throw new Error('PNG: no IEND chunk, the file is truncated');
}

function readHeader(chunks) {
  if (chunks[0]?.type !== 'IHDR' || chunks[0].data.length !== 13) {
    throw new Error('PNG: the first chunk is not a valid IHDR');
  }
  const d = chunks[0].data;
  const header = {
    width: d.readUInt32BE(0), height: d.readUInt32BE(4),
    bitDepth: d[8], colourType: d[9], interlace: d[12],
  };
  if (header.width === 0 || header.height === 0) throw new Error('PNG: empty image');
  if (!(header.colourType in CHANNELS)) {
    throw new Error(`PNG: colour type ${header.colourType} is not supported (only 2 RGB and 6 RGBA)`);
  }
  if (header.bitDepth !== 8) throw new Error(`PNG: bit depth ${header.bitDepth} is not supported (only 8)`);
  if (header.interlace !== 0) throw new Error('PNG: interlaced images are not supported');
  header.bpp = CHANNELS[header.colourType];
  return header;
}

// Undoes the per-row filters; returns the packed pixel bytes without filter bytes.
function unfilter(raw, { width, height, bpp }) {
  const stride = width * bpp;
  if (raw.length !== height * (stride + 1)) {
    throw new Error(`PNG: image data is ${raw.length} bytes, expected ${height * (stride + 1)}`);
  }
  const out = Buffer.alloc(height * stride);
  const zeros = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const prev = y === 0 ? zeros : out.subarray((y - 1) * stride, y * stride);
    unfilterRow(filter, row, prev, out.subarray(y * stride, (y + 1) * stride), bpp, y);
  }
  return out;
}

function unfilterRow(filter, row, prev, cur, bpp, y) {
  for (let i = 0; i < row.length; i++) {
    const left = i >= bpp ? cur[i - bpp] : 0;
    const up = prev[i];
    const upLeft = i >= bpp ? prev[i - bpp] : 0;
    let predicted;
    switch (filter) {
      case 0: predicted = 0; break;
      case 1: predicted = left; break;
      case 2: predicted = up; break;
      case 3: predicted = (left + up) >> 1; break;
      case 4: predicted = paeth(left, up, upLeft); break;
      default: throw new Error(`PNG: unknown filter type ${filter} on row ${y}`);
    }
    cur[i] = (row[i] + predicted) & 0xff;
  }
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

function toRgba(pixels, { width, height, bpp }) {
  if (bpp === 4) return pixels;
  const rgba = Buffer.alloc(width * height * 4, 0xff);
  for (let i = 0, j = 0; i < pixels.length; i += 3, j += 4) {
    rgba[j] = pixels[i];
    rgba[j + 1] = pixels[i + 1];
    rgba[j + 2] = pixels[i + 2];
  }
  return rgba;
}
