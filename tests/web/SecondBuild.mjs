// A second build of the site, as ./dev would make it from a changed tree: a copy of the site
// in which the given files change, with the service worker's list of file hashes and its
// build hash written anew, and each changed file gzipped and brotli-compressed again beside it.
//
//   const second = makeSecondBuild(site, { 'index.html': (bytes) => changedBytes });
//   ... serve(second.dir) ...; second.remove();
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const FILES_LINE = /^const FILES = \{ (.*) \};$/m;
const BUILD_LINE = /^const BUILD = "([0-9a-f]{16})";$/m;

// The first 16 hex digits of a SHA-256, as ./dev names a file's content and a build.
export function shortHash(bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16);
}

// The service worker's view of a site: its build hash and { file → content hash }.
export function siteFiles(site) {
  const sw = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  const build = sw.match(BUILD_LINE);
  const files = sw.match(FILES_LINE);
  if (!build || !files) throw new Error(`${site}/sw.js holds no build hash or file list: build it with ./dev web`);
  return { build: build[1], files: JSON.parse(`{${files[1]}}`) };
}

// A wasm module with one more custom section: the same code, other bytes.
export function withCustomSection(wasm, name, text) {
  const payload = Buffer.concat([Buffer.from([name.length]), Buffer.from(name), Buffer.from(text)]);
  if (payload.length > 127) throw new Error('the custom section is kept under 128 bytes');
  return Buffer.concat([wasm, Buffer.from([0, payload.length]), payload]);
}

export function makeSecondBuild(site, changes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'depth-run-second-build-'));
  fs.cpSync(site, dir, { recursive: true });
  const write = (file, bytes) => {
    fs.writeFileSync(path.join(dir, file), bytes);
    fs.writeFileSync(path.join(dir, `${file}.gz`), zlib.gzipSync(bytes, { level: 9 }));
    // As the build does: a .br only where it is smaller than the gzip.
    const gzipped = fs.statSync(path.join(dir, `${file}.gz`)).size;
    const packed = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } });
    if (packed.length < gzipped) fs.writeFileSync(path.join(dir, `${file}.br`), packed);
    else fs.rmSync(path.join(dir, `${file}.br`), { force: true });
  };
  const swFile = path.join(dir, 'sw.js');
  let sw = fs.readFileSync(swFile, 'utf8');
  let entries = sw.match(FILES_LINE)[1];
  for (const [file, change] of Object.entries(changes)) {
    const bytes = change(fs.readFileSync(path.join(dir, file)));
    write(file, bytes);
    const names = file === 'index.html' ? ['./', 'index.html'] : [file];
    for (const name of names) {
      entries = entries.replace(new RegExp(`"${name.replace(/[.]/g, '\\.')}": "[0-9a-f]{16}"`), `"${name}": "${shortHash(bytes)}"`);
    }
  }
  const build = shortHash(Buffer.from(entries));
  sw = sw.replace(FILES_LINE, `const FILES = { ${entries} };`).replace(BUILD_LINE, `const BUILD = "${build}";`);
  write('sw.js', Buffer.from(sw));
  return { dir, build, remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}
