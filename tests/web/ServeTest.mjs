// The page's server sends only files from inside its folder, whatever the request path says,
// each with its type and validators.
//   node tests/web/ServeTest.mjs
import assert from 'node:assert/strict';
import path from 'node:path';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import zlib from 'node:zlib';
import { encodingFor, fileFor, serve } from '../../web/serve.mjs';

const root = path.resolve('/srv/site');
const cases = [
  ['/', '/srv/site/index.html'],
  ['/depthrun.wasm', '/srv/site/depthrun.wasm'],
  ['/index.html?trace&lang=ja', '/srv/site/index.html'],
  ['/sub/', '/srv/site/sub/index.html'],
  ['/a/../depthrun.js', '/srv/site/depthrun.js'],
  ['/../../etc/passwd', '/srv/site/etc/passwd'], // ".." stops at the folder's top
  ['/%2e%2e/%2e%2e/etc/passwd', '/srv/site/etc/passwd'],
  ['/..%2f..%2fetc%2fpasswd', '/srv/site/etc/passwd'],
  ['/%00', null],
  ['/%zz', null], // not a valid escape
];
for (const [request, expected] of cases) {
  assert.equal(fileFor(root, request), expected, request);
}
console.log('page server paths: ok');

// The coding sent for an Accept-Encoding: brotli where it is taken, else gzip, else the plain
// file; the browser's own weights (q) win over that order, q=0 refuses a coding, "*" stands for
// any coding not named. `made` is which copies the build left beside the file.
const both = ['br', 'gzip'];
const codings = [
  ['gzip, deflate, br, zstd', both, 'br'], // Chromium, on https and on localhost
  ['gzip, deflate', both, 'gzip'], // Chromium on plain http to another host
  ['gzip, deflate, br', ['gzip'], 'gzip'], // a file with no brotli copy
  ['br', ['gzip'], null],
  ['', both, null],
  [undefined, both, null],
  ['identity', both, null],
  ['BR, GZip', both, 'br'],
  ['br;q=0, gzip', both, 'gzip'],
  ['br; q=0.0, gzip;q=0', both, null],
  ['gzip;q=1.0, br;q=0.5', both, 'gzip'],
  ['br;q=0.5, gzip;q=0.5', both, 'br'],
  ['*', both, 'br'],
  ['*;q=0.2, gzip', both, 'gzip'],
  ['gzip, *;q=0', both, 'gzip'],
  ['deflate, zstd', both, null],
];
for (const [accept, made, expected] of codings) {
  assert.equal(encodingFor(accept, (name) => made.includes(name)), expected, `Accept-Encoding: ${accept} (made: ${made})`);
}
console.log('page server codings: ok');

// Served for real: each file with its type (the manifest and the wasm have their own, which
// install and streaming compilation need), in the coding asked for, with validators that answer
// an unchanged file with a bare 304 (each coding's apart), and a file that changes with a new one.

const site = fs.mkdtempSync(path.join(os.tmpdir(), 'depth-run-serve-'));
const files = {
  'index.html': ['<!doctype html><title>t</title>', 'text/html; charset=utf-8'],
  'manifest.json': ['{"name":"t"}', 'application/manifest+json'],
  'depthrun.wasm': ['\0asm\x01\0\0\0', 'application/wasm'],
  'depthrun.js': ['var x;', 'text/javascript; charset=utf-8'],
  'data.json': ['{}', 'application/json'],
};
for (const [name, [text]] of Object.entries(files)) {
  fs.writeFileSync(path.join(site, name), text);
  fs.writeFileSync(path.join(site, `${name}.gz`), zlib.gzipSync(text));
  if (name !== 'data.json') fs.writeFileSync(path.join(site, `${name}.br`), zlib.brotliCompressSync(text));
}
// The bytes as sent, unpacked here: fetch() unpacks what it knows, so whatever it is sent
// would pass. Resolves to { status, headers, coding, bytes (as sent), text (unpacked) }.
const unpack = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, identity: (b) => b };
function sent(url, headers) {
  return new Promise((done, fail) => {
    http.get(url, { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => {
        const bytes = Buffer.concat(chunks);
        const coding = response.headers['content-encoding'] ?? 'identity';
        done({ status: response.statusCode, headers: response.headers, coding, bytes, text: bytes.length ? unpack[coding](bytes).toString() : '' });
      });
    }).on('error', fail);
  });
}
const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}`;
try {
  for (const [name, [text, type]] of Object.entries(files)) {
    const plain = await fetch(`${base}/${name}`, { headers: { 'Accept-Encoding': 'identity' } });
    assert.equal(plain.status, 200, name);
    assert.equal(plain.headers.get('content-type'), type, `${name}: its type`);
    assert.equal(await plain.text(), text, `${name}: its bytes`);
    assert.equal(plain.headers.get('cache-control'), 'no-cache', `${name}: kept, but asked for again each time`);
    const tag = plain.headers.get('etag');
    assert.ok(tag && plain.headers.get('last-modified'), `${name}: validators`);
    const again = await fetch(`${base}/${name}`, { headers: { 'Accept-Encoding': 'identity', 'If-None-Match': tag } });
    assert.equal(again.status, 304, `${name}: unchanged, a bare 304`);
    assert.equal((await again.arrayBuffer()).byteLength, 0, `${name}: the 304 has no body`);
    const packed = await fetch(`${base}/${name}`, { headers: { 'Accept-Encoding': 'gzip', 'If-None-Match': tag } });
    assert.equal(packed.status, 200, `${name}: the plain file's tag does not stand for the gzip`);
    assert.equal(await packed.text(), text, `${name}: gzipped, the same bytes once unpacked`);
    assert.equal(packed.headers.get('vary'), 'Accept-Encoding', `${name}: a cache keeps each coding apart`);
  }

  // What a browser that takes brotli gets: the .br copy where the build made one, else the
  // gzip; each coding with its own tag, so one coding's tag never stands for another's bytes.
  const chromium = { 'Accept-Encoding': 'gzip, deflate, br, zstd' };
  for (const name of Object.keys(files)) {
    const best = await sent(`${base}/${name}`, chromium);
    const copy = name === 'data.json' ? 'gz' : 'br';
    assert.equal(best.coding, name === 'data.json' ? 'gzip' : 'br', `${name}: the best copy there is`);
    assert.deepEqual(best.bytes, fs.readFileSync(path.join(site, `${name}.${copy}`)), `${name}: the .${copy} file as it is`);
    assert.equal(best.text, files[name][0], `${name}: ${best.coding}, the same bytes once unpacked`);
    assert.equal(Number(best.headers['content-length']), best.bytes.length, `${name}: its length`);
    const tags = {};
    for (const accept of ['br', 'gzip', 'identity']) tags[accept] = (await sent(`${base}/${name}`, { 'Accept-Encoding': accept })).headers.etag;
    if (name !== 'data.json') assert.equal(new Set(Object.values(tags)).size, 3, `${name}: a tag per coding (${Object.values(tags)})`);
    const again = await sent(`${base}/${name}`, { ...chromium, 'If-None-Match': best.headers.etag });
    assert.equal(again.status, 304, `${name}: the ${best.coding} unchanged, a bare 304`);
    if (name === 'data.json') continue;
    const other = await sent(`${base}/${name}`, { 'Accept-Encoding': 'gzip', 'If-None-Match': tags.br });
    assert.equal(other.status, 200, `${name}: the brotli's tag does not stand for the gzip`);
    assert.equal(other.coding, 'gzip');
  }
  const before = (await sent(`${base}/depthrun.js`, chromium)).headers.etag;
  fs.writeFileSync(path.join(site, 'depthrun.js.br'), zlib.brotliCompressSync('var changed = 1;'));
  const changed = await sent(`${base}/depthrun.js`, { ...chromium, 'If-None-Match': before });
  assert.equal(changed.status, 200, 'a changed file is sent again');
  assert.equal(changed.text, 'var changed = 1;');
  console.log('page server types and validators: ok');
} finally {
  server.close();
  fs.rmSync(site, { recursive: true, force: true });
}
