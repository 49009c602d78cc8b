// The page's server sends only files from inside its folder, whatever the request path says.
//   node tests/web/ServeTest.mjs
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileFor } from '../../web/serve.mjs';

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
