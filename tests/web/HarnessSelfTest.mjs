// Checks the browser harness itself on a small page of its own: the phone screen, touch
// and mouse input, screenshots, WebGL, storage across reloads and the console.
//   node tests/web/HarnessSelfTest.mjs      (exit status 0 when every check passes)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { Browser } from './Browser.mjs';
import { distinctColours, pixel } from './Png.mjs';
import { checkPngDecoder } from './PngTest.mjs';

const BACKGROUND = [20, 140, 220, 255];
const MARKER = [250, 200, 30, 255];
const MARKER_BOX = { x: 100, y: 200, size: 40 }; // CSS pixels

// A full-screen canvas painted with WebGL (2D when WebGL is missing), a marker square,
// every touch and click logged, and a load counter kept in IndexedDB and localStorage.
const PAGE = `<!doctype html>
<html><head>
<meta name="viewport" content="width=device-width, initial-scale=1">
<link rel="icon" href="data:,">
<style>
  html, body { margin: 0; height: 100%; overflow: hidden; }
  canvas { display: block; width: 100vw; height: 100vh; touch-action: none; }
</style>
</head><body><canvas></canvas><script>
const canvas = document.querySelector('canvas');
const dpr = devicePixelRatio;
canvas.width = Math.round(innerWidth * dpr);
canvas.height = Math.round(innerHeight * dpr);
const background = ${JSON.stringify(BACKGROUND)};
const marker = ${JSON.stringify(MARKER)};
const box = ${JSON.stringify(MARKER_BOX)};

function paintWebGl(gl) {
  const clear = ([r, g, b]) => { gl.clearColor(r / 255, g / 255, b / 255, 1); gl.clear(gl.COLOR_BUFFER_BIT); };
  clear(background);
  gl.enable(gl.SCISSOR_TEST);
  gl.scissor(box.x * dpr, canvas.height - (box.y + box.size) * dpr, box.size * dpr, box.size * dpr);
  clear(marker);
}

function paint2d(ctx) {
  ctx.fillStyle = 'rgb(' + background.slice(0, 3) + ')';
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  ctx.fillStyle = 'rgb(' + marker.slice(0, 3) + ')';
  ctx.fillRect(box.x * dpr, box.y * dpr, box.size * dpr, box.size * dpr);
}

const gl = canvas.getContext('webgl');
if (gl) paintWebGl(gl); else paint2d(canvas.getContext('2d'));
console.log('painted with ' + (gl ? 'webgl' : '2d'));

for (const type of ['touchstart', 'touchmove', 'touchend']) {
  canvas.addEventListener(type, (e) => {
    for (const t of e.changedTouches) console.log(type + ' ' + t.clientX + ' ' + t.clientY);
  });
}
addEventListener('click', (e) => console.log('click ' + e.clientX + ' ' + e.clientY));

function countLoadInIndexedDb() {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('harness', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('counters');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('counters', 'readwrite');
      const store = tx.objectStore('counters');
      let loads;
      store.get('loads').onsuccess = (e) => store.put(loads = (e.target.result ?? 0) + 1, 'loads');
      tx.oncomplete = () => { db.close(); resolve(loads); };
      tx.onerror = () => reject(tx.error);
    };
  });
}
const localLoads = Number(localStorage.getItem('loads') ?? 0) + 1;
localStorage.setItem('loads', localLoads);
countLoadInIndexedDb().then(
  (n) => console.log('loads idb=' + n + ' ls=' + localLoads),
  (e) => console.log('indexeddb failed: ' + e));
</script></body></html>`;

// The console lines from index `from` on that start with one of the prefixes.
function linesSince(browser, from, ...prefixes) {
  return browser.consoleLines.slice(from).filter((l) => prefixes.some((p) => l.startsWith(p)));
}

async function touchLinesOf(browser, gesture) {
  const from = browser.consoleLines.length;
  await gesture();
  await browser.waitForConsole('touchend', { from, timeoutMs: 5000 });
  return linesSince(browser, from, 'touch');
}

async function loadCounts(browser, from) {
  const line = await browser.waitForConsole(/^loads |^indexeddb failed/, { from, timeoutMs: 5000 });
  const match = /^loads idb=(\d+) ls=(\d+)$/.exec(line);
  assert.ok(match, line);
  return { idb: Number(match[1]), local: Number(match[2]) };
}

const pageChecks = {
  async 'the page sees a phone screen with touch'(browser) {
    const seen = await browser.evaluate(`[innerWidth, innerHeight, devicePixelRatio, 'ontouchstart' in window,
      navigator.maxTouchPoints, document.querySelector('canvas').width, document.querySelector('canvas').height]`);
    assert.deepEqual(seen, [390, 844, 3, true, 5, 1170, 2532]);
  },

  async 'a tap arrives as touchstart and touchend at its point, then a click'(browser) {
    const from = browser.consoleLines.length;
    await browser.tap(120, 300);
    await browser.waitForConsole('click', { from, timeoutMs: 5000 });
    assert.deepEqual(linesSince(browser, from, 'touch', 'click'), ['touchstart 120 300', 'touchend 120 300', 'click 120 300']);
  },

  async 'a drag moves through the points between its ends'(browser) {
    const lines = await touchLinesOf(browser, () => browser.drag([50, 600], { x: 330, y: 100 }, { steps: 4, holdMs: 30 }));
    assert.deepEqual(lines, ['touchstart 50 600', 'touchmove 120 475', 'touchmove 190 350',
      'touchmove 260 225', 'touchmove 330 100', 'touchend 330 100']);
  },

  async 'touch input out of order is refused'(browser) {
    await assert.rejects(browser.touchMove(10, 10), /touchMove without touchDown/);
    await assert.rejects(browser.touchUp(), /touchUp without touchDown/);
  },

  async 'a mouse click arrives at its point'(browser) {
    const from = browser.consoleLines.length;
    await browser.click(200, 400);
    assert.equal(await browser.waitForConsole('click', { from, timeoutMs: 5000 }), 'click 200 400');
  },

  async 'the screenshot is in device pixels and shows the WebGL canvas'(browser) {
    assert.ok(browser.consoleLines.includes('painted with webgl'), 'the page painted with WebGL');
    const shot = await browser.screenshot();
    assert.equal(`${shot.width}x${shot.height}`, '1170x2532');
    const [left, top, right, bottom] = [MARKER_BOX.x * 3, MARKER_BOX.y * 3,
      (MARKER_BOX.x + MARKER_BOX.size) * 3 - 1, (MARKER_BOX.y + MARKER_BOX.size) * 3 - 1];
    const expected = [
      [0, 0, BACKGROUND], [1169, 2531, BACKGROUND],
      [left, top, MARKER], [right, bottom, MARKER],
      [left - 1, top, BACKGROUND], [right + 1, bottom, BACKGROUND],
      [left, top - 1, BACKGROUND], [right, bottom + 1, BACKGROUND],
    ];
    for (const [x, y, colour] of expected) assert.deepEqual(pixel(shot, x, y), colour, `pixel (${x}, ${y})`);
    assert.equal(distinctColours(shot, 7), 2, 'background and marker only');
  },

  async 'WebGL and WebGL2 contexts can be made'(browser) {
    const versions = await browser.evaluate(`['webgl', 'webgl2'].map((kind) => {
      const gl = document.createElement('canvas').getContext(kind);
      return gl && gl.getParameter(gl.VERSION);
    })`);
    assert.match(String(versions[0]), /^WebGL 1\.0/);
    assert.match(String(versions[1]), /^WebGL 2\.0/);
    const fallback = browser.consoleLines.find((l) => /fallback to software WebGL/i.test(l));
    assert.equal(fallback, undefined, 'WebGL is software-rendered by choice, not by a deprecated fallback');
  },

  async 'evaluate returns values, awaits promises and reports exceptions'(browser) {
    assert.deepEqual(await browser.evaluate('({ n: 1 + 1, list: [true, null, "x"] })'), { n: 2, list: [true, null, 'x'] });
    assert.equal(await browser.evaluate('new Promise((r) => setTimeout(() => r(7), 10))'), 7);
    assert.equal(await browser.evaluate('undefined'), undefined);
    await assert.rejects(browser.evaluate('noSuchName.x'), /ReferenceError: noSuchName is not defined/);
    await assert.rejects(browser.evaluate('Promise.reject(new Error("refused"))'), /Error: refused/);
  },

  async 'console messages and uncaught exceptions are collected'(browser) {
    const heard = [];
    browser.onConsole((text) => heard.push(text));
    const from = browser.consoleLines.length;
    await browser.evaluate(`console.log('several', 2, null, undefined, { a: 1 }); console.warn('careful');
      setTimeout(() => { throw new Error('thrown later'); })`);
    await browser.waitForConsole('exception:', { from, timeoutMs: 5000 });
    const lines = browser.consoleLines.slice(from);
    assert.deepEqual(lines.slice(0, 2), ['several 2 null undefined Object', 'careful']);
    assert.match(lines[2], /^exception: Error: thrown later/);
    assert.deepEqual(heard, lines);
  },

  async 'storage survives a reload in the same profile'(browser) {
    assert.deepEqual(await loadCounts(browser, 0), { idb: 1, local: 1 }, 'a fresh profile');
    const from = browser.consoleLines.length;
    await browser.reload();
    assert.deepEqual(await loadCounts(browser, from), { idb: 2, local: 2 });
  },

  async 'a call without a reply times out with its method name'(browser) {
    const hanging = browser.send('Runtime.evaluate', { expression: 'new Promise(() => {})', awaitPromise: true },
      { timeoutMs: 200 });
    await assert.rejects(hanging, /^Error: Runtime\.evaluate: no reply within 200 ms/);
    await assert.rejects(browser.waitFor(() => false, { timeoutMs: 100, what: 'the impossible' }),
      /timed out after 100 ms waiting for the impossible/);
  },

  async 'a page that cannot be loaded is reported'(browser) {
    const closed = http.createServer();
    await new Promise((resolve) => closed.listen(0, '127.0.0.1', resolve));
    const url = `http://127.0.0.1:${closed.address().port}/`;
    await new Promise((resolve) => closed.close(resolve));
    await assert.rejects(browser.goto(url), /Page\.navigate to .*: net::ERR_CONNECTION_REFUSED/);
  },
};

// A browser that dies at once is reported with what it printed, and leaves no profile.
async function checkFailedLaunch() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'depth-run-selftest-'));
  const fake = path.join(dir, 'fake-chromium');
  fs.writeFileSync(fake, '#!/bin/sh\necho "fake chromium: cannot open display" >&2\nexit 3\n', { mode: 0o755 });
  const tmp = process.env.TMPDIR;
  process.env.TMPDIR = path.join(dir, 'tmp');
  fs.mkdirSync(process.env.TMPDIR);
  try {
    await assert.rejects(Browser.launch({ executable: fake }),
      /Target\.createTarget: chromium exited with code 3; its last output:\nfake chromium: cannot open display/);
    assert.deepEqual(fs.readdirSync(process.env.TMPDIR), [], 'the profile folder is removed');
  } finally {
    if (tmp === undefined) delete process.env.TMPDIR; else process.env.TMPDIR = tmp;
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function checkClosed(browser) {
  assert.equal(fs.existsSync(browser.profileDir), false, 'the profile folder is removed');
  await assert.rejects(browser.evaluate('1'), /Runtime\.evaluate: chromium exited/);
}

function serve(html) {
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8', 'cache-control': 'no-store' });
    response.end(html);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

async function run(name, check, failures) {
  const started = Date.now();
  try {
    await check();
    console.log(`ok    ${name} (${Date.now() - started} ms)`);
  } catch (e) {
    failures.push(name);
    console.log(`FAIL  ${name}\n      ${String(e.stack ?? e).replaceAll('\n', '\n      ')}`);
  }
}

async function main() {
  const started = Date.now();
  const failures = [];
  await run('PNG reader', checkPngDecoder, failures);
  await run('a browser that fails to start is reported', checkFailedLaunch, failures);

  const { server, url } = await serve(PAGE);
  let browser;
  try {
    await run('launch and load the test page', async () => {
      browser = await Browser.launch();
      await browser.goto(url);
    }, failures);
    if (browser) {
      for (const [name, check] of Object.entries(pageChecks)) await run(name, () => check(browser), failures);
      await browser.close();
      await run('close ends the browser and removes its profile', () => checkClosed(browser), failures);
    }
  } finally {
    await browser?.close();
    server.close();
  }

  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  if (failures.length > 0) {
    console.log(`\n${failures.length} harness check(s) failed in ${seconds} s: ${failures.join('; ')}`);
    if (browser) console.log(`console of the page:\n  ${browser.consoleLines.join('\n  ')}`);
    process.exitCode = 1;
  } else {
    console.log(`\nall harness checks passed in ${seconds} s`);
  }
}

await main();
