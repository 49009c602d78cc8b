// The page's server sends only files from inside its folder, whatever the request path says,
// each with its type and validators.
//   node tests/web/ServeTest.mjs
import assert from 'node:assert/strict';
import path from 'node:path';
import fs from 'node:fs';
import os from 'node:os';
import zlib from 'node:zlib';
import { fileFor, serve } from '../../web/serve.mjs';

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

// Served for real: each file with its type (the manifest and the wasm have their own, which
// install and streaming compilation need), gzipped when asked, with validators that answer an
// unchanged file with a bare 304, and a file that changes with a new one.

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
  }
  const before = (await fetch(`${base}/depthrun.js`)).headers.get('etag');
  fs.writeFileSync(path.join(site, 'depthrun.js.gz'), zlib.gzipSync('var changed = 1;'));
  const changed = await fetch(`${base}/depthrun.js`, { headers: { 'Accept-Encoding': 'gzip', 'If-None-Match': before } });
  assert.equal(changed.status, 200, 'a changed file is sent again');
  assert.equal(await changed.text(), 'var changed = 1;');
  console.log('page server types and validators: ok');
} finally {
  server.close();
  fs.rmSync(site, { recursive: true, force: true });
}
