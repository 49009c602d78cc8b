// How long a phone waits for stage select on its first visit, on its next one, and on the
// first start after a new build, in headless Chromium as a mid-range phone: 4x CPU throttling,
// 200 KB/s down and up with 150 ms round trips, for the page and for its service worker alike.
// The bytes are counted at the server, split by who asked: the page, or the service worker
// (its requests name sw.js as their referrer; the worker's own script counts as the worker's).
// The new build is a copy of the site whose wasm has one more custom section: new bytes, the
// same code, as a change to the game's code would be. Printed, never asserted.
//
// For the first visit and the next one it also prints a timeline, in seconds since the
// navigation started: each request (who made it, when it went out, its first byte and its last,
// the bytes on the wire and their coding), when the page had each file and the wasm compiled,
// when the game's script began to run, the wasm instantiated, main() began and ended, the first
// frame, the frame that builds the main scene and the first stage-select frame; and the visit
// split into the download (to the last byte of the game's three files), the wait (to main())
// and the start-up (to the end of the first stage-select frame).
//
//   ./dev web --build-only && node bench/FirstVisit.mjs build/web/site [--first]
//     --first   the first visit alone
import fs from 'node:fs';
import path from 'node:path';
import { Browser } from '../tests/web/Browser.mjs';
import { makeSecondBuild, siteFiles, withCustomSection } from '../tests/web/SecondBuild.mjs';
import { onSent } from '../tests/web/SentBytes.mjs';
import { copyFor, serve } from '../web/serve.mjs';

const args = process.argv.slice(2);
const site = args.find((a) => !a.startsWith('--')) ?? 'build/web/site';
const firstOnly = args.includes('--first');
const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625 };
const NETWORK = { offline: false, latency: 150, downloadThroughput: 200 * 1024, uploadThroughput: 200 * 1024 };
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Counts the body bytes the server sends, by who asked.
function countAt(server, counts) {
  onSent(server, (request, response, bytes) => {
    const byWorker = /\/sw\.js(\?|$)/.test(request.headers.referer ?? '') || request.headers['service-worker'] === 'script';
    const who = byWorker ? 'worker' : 'page';
    counts[who] += bytes;
    counts.requests.push(`${who} ${response.statusCode} ${request.url} ${bytes}`);
  });
}

// Installed before the page's own scripts: when the game's script starts to run (its first
// line sets Module again), the wasm is instantiated, the runtime's preRun begins, the page gets
// the Web Lock (web/one-copy.js) and has read the store from IndexedDB (web/pre.js), main()
// begins (onRuntimeInitialized) and ends (postRun), and the first frame, the frame whose trace says ENTRY first (it builds the
// main scene) and the first STAGE_SELECT frame begin and end (emscripten's main-loop iteration).
const INSTRUMENT = `(() => {
  const times = window.__visit = {};
  const now = () => performance.now();
  let lines = [];
  const log = console.log;
  console.log = function (...args) { lines.push(args.map(String).join(' ')); return log.apply(this, args); };
  function frameSaid(what, start, said) {
    if (times[what + ' frame'] || !said) return;
    times[what + ' frame'] = [start, now()];
  }
  function trap(name, onSet) {
    let value;
    Object.defineProperty(window, name, {
      configurable: true,
      get() { return value; },
      set(v) { const before = value; value = v; if (v) onSet(v, before); },
    });
  }
  trap('Browser', (browser) => {
    if (!browser.mainLoop || browser.mainLoop.__timed) return;
    browser.mainLoop.__timed = true;
    const runIter = browser.mainLoop.runIter;
    browser.mainLoop.runIter = function (func) {
      const start = now();
      lines = [];
      try {
        return runIter.call(this, func);
      } finally {
        frameSaid('first', start, true);
        frameSaid('main scene', start, lines.some((l) => l.includes('"phase":"ENTRY"')));
        frameSaid('stage select', start, lines.some((l) => l.includes('"phase":"STAGE_SELECT"')));
      }
    };
  });
  if (navigator.locks) {
    const request = navigator.locks.request.bind(navigator.locks);
    navigator.locks.request = (name, ...rest) => {
      const callback = rest.pop();
      return request(name, ...rest, (lock) => { if (lock) times['Web Lock held'] ??= now(); return callback(lock); });
    };
  }
  trap('FS', (fs) => {
    if (fs.__timed || !fs.syncfs) return;
    fs.__timed = true;
    const syncfs = fs.syncfs;
    fs.syncfs = function (populate, callback) {
      if (populate !== true) return syncfs.apply(this, arguments);
      times['IndexedDB read begins'] ??= now();
      return syncfs.call(this, populate, (error) => { times['IndexedDB read ends'] ??= now(); callback(error); });
    };
  });
  trap('Module', (module, before) => {
    if (module === before) { times['script runs'] ??= now(); return; }
    if (module.__timed) return;
    module.__timed = true;
    const instantiate = module.instantiateWasm;
    if (instantiate) {
      module.instantiateWasm = function (imports, receive) {
        times['script evaluated'] ??= now();
        return instantiate.call(this, imports, function () { times['wasm instantiated'] ??= now(); return receive.apply(this, arguments); });
      };
    }
    // The runtime runs preRun's functions last first: one at each end times them all (the
    // file packager unpacking the data, web/pre.js mounting the store and asking for the lock).
    const preRun = [() => { times['preRun ends'] ??= now(); }, ...[].concat(module.preRun || []), () => { times['preRun begins'] ??= now(); }];
    preRun.push = function (...items) { this.splice(this.length - 1, 0, ...items); return this.length; };
    module.preRun = preRun;
    const initialized = module.onRuntimeInitialized;
    module.onRuntimeInitialized = function () {
      times['main() begins'] ??= now();
      if (initialized) return initialized.apply(this, arguments);
    };
    module.postRun = [].concat(module.postRun || [], () => { times['main() ends'] ??= now(); });
  });
})();`;

// Every request of a visit, from the DevTools protocol of the page and of its service worker:
// { who, url, start, firstByte, end, bytes, coding, from } in the protocol's clock (seconds).
function watchRequests(on, who, requests) {
  const byId = new Map();
  on('Network.requestWillBeSent', ({ requestId, request, timestamp, wallTime, type }) => {
    const entry = { who, url: request.url, type, start: timestamp, wallTime };
    byId.set(`${who} ${requestId}`, entry);
    requests.list.push(entry);
  });
  on('Network.responseReceived', ({ requestId, timestamp, response }) => {
    const entry = byId.get(`${who} ${requestId}`);
    if (!entry) return;
    const headers = Object.fromEntries(Object.entries(response.headers ?? {}).map(([k, v]) => [k.toLowerCase(), v]));
    entry.firstByte = response.timing ? response.timing.requestTime + response.timing.receiveHeadersEnd / 1000 : timestamp;
    entry.status = response.status;
    entry.coding = headers['content-encoding'] ?? '';
    entry.from = response.fromServiceWorker ? 'worker cache' : response.fromDiskCache ? 'HTTP cache' : '';
  });
  on('Network.loadingFinished', ({ requestId, timestamp, encodedDataLength }) => {
    const entry = byId.get(`${who} ${requestId}`);
    if (entry) Object.assign(entry, { end: timestamp, bytes: encodedDataLength });
  });
  on('Network.loadingFailed', ({ requestId, timestamp, errorText }) => {
    const entry = byId.get(`${who} ${requestId}`);
    if (entry) Object.assign(entry, { end: timestamp, failed: errorText });
  });
}

// The visit's timeline: requests and the page's moments, in seconds since the navigation.
async function printTimeline(browser, requests, siteUrl) {
  const page = await browser.evaluate(`({ origin: performance.timeOrigin, visit: window.__visit ?? {},
    marks: performance.getEntriesByType('mark').filter((m) => m.name.startsWith('depthrun-')).map((m) => [m.name.slice(9), m.startTime]) })`);
  const navigation = requests.list.find((r) => r.who === 'page' && r.type === 'Document');
  if (!navigation) return;
  // The protocol's clock to the page's: its wall time at the navigation's request.
  const at = (stamp) => (navigation.wallTime + (stamp - navigation.start)) * 1000 - page.origin;
  const s = (ms) => (ms === undefined ? '   -  ' : (ms / 1000).toFixed(2).padStart(6));
  const rows = [];
  for (const r of requests.list) {
    const name = r.url.startsWith(siteUrl) ? r.url.slice(siteUrl.length - 1) : r.url;
    const how = [r.status ?? '', r.coding, r.from, r.failed ?? ''].filter(Boolean).join(' ');
    const size = r.bytes === undefined ? '' : `${(r.bytes / 1024).toFixed(1)} KB`;
    rows.push([at(r.start), `${s(at(r.start))} ${s(r.firstByte && at(r.firstByte))} ${s(r.end && at(r.end))}  ${r.who.padEnd(6)} ${name.padEnd(28)} ${size.padStart(9)}  ${how}`]);
  }
  console.log('  requests: sent, first byte, last byte (s), who, what, bytes on the wire, how');
  for (const [, row] of rows.sort((a, b) => a[0] - b[0])) console.log(`    ${row}`);
  const moments = [...page.marks.map(([name, t]) => [t, `page: ${name}`])];
  for (const [what, t] of Object.entries(page.visit)) {
    if (Array.isArray(t)) moments.push([t[0], `${what} begins`], [t[1], `${what} ends (${(t[1] - t[0]).toFixed(0)} ms)`]);
    else moments.push([t, what]);
  }
  console.log('  the page:');
  for (const [t, what] of moments.sort((a, b) => a[0] - b[0])) console.log(`    ${s(t)}  ${what}`);
  const files = ['depthrun.wasm', 'depthrun.data', 'depthrun.js'].map((f) => page.marks.find(([n]) => n === `${f}-in`)?.[1]);
  const downloaded = Math.max(...files.filter((t) => t !== undefined));
  const main = page.visit['main() begins'];
  const shown = page.visit['stage select frame']?.[1];
  if (files.every((t) => t !== undefined) && main && shown) {
    console.log(`  split: download ${s(downloaded)} s, wait ${s(main - downloaded)} s (to main()), ` +
      `start-up ${s(shown - main)} s (to the end of the first stage-select frame)`);
  }
}

function kb(bytes) {
  return `${(bytes / 1024).toFixed(0)} KB`;
}

// The page's own marks (web/shell.html), in seconds since the navigation started.
async function marks(browser) {
  const list = await browser.evaluate(`performance.getEntriesByType('mark')
    .filter((m) => m.name.startsWith('depthrun-')).map((m) => [m.name.slice(9), m.startTime])`).catch(() => []);
  return list.map(([name, t]) => `${name} ${(t / 1000).toFixed(1)}`).join(', ');
}

async function cachesOnly(browser, build) {
  return JSON.stringify(await browser.evaluate('caches.keys()').catch(() => [])) === JSON.stringify([`depthrun-${build}`]);
}

const counts = { page: 0, worker: 0, requests: [] };
let server = await serve(site);
const port = server.address().port;
countAt(server, counts);
const second = makeSecondBuild(site, {
  'depthrun.wasm': (bytes) => withCustomSection(bytes, 'build', 'the second build'),
});
const browser = await Browser.launch(PHONE);
const siteUrl = `http://127.0.0.1:${port}/`;
const url = `${siteUrl}?trace`;
const requests = { list: [] };
let loads = 0;
browser.on('Page.frameNavigated', ({ frame }) => { if (!frame.parentId) loads += 1; });
try {
  await browser.watchServiceWorkers(async (worker) => {
    watchRequests(worker.on, 'worker', requests);
    await worker.send('Network.enable');
    await worker.send('Network.emulateNetworkConditions', NETWORK);
  });
  watchRequests((method, callback) => browser.on(method, callback), 'page', requests);
  await browser.send('Page.addScriptToEvaluateOnNewDocument', { source: INSTRUMENT });
  await browser.send('Network.enable', {});
  await browser.send('Network.emulateNetworkConditions', NETWORK);
  await browser.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const visits = [
    ['first visit', () => browser.goto(url), siteFiles(site).build],
    ['next visit', () => browser.reload(), siteFiles(site).build],
    ['new build', () => browser.reload(), second.build],
  ];
  for (const [visit, start, build] of firstOnly ? visits.slice(0, 1) : visits) {
    if (visit === 'new build') {
      server.closeAllConnections();
      server.close();
      server = await serve(second.dir, { port });
      countAt(server, counts);
    }
    Object.assign(counts, { page: 0, worker: 0, requests: [] });
    requests.list = [];
    loads = 0;
    const started = Date.now();
    const stageSelect = browser.waitForConsole('"phase":"STAGE_SELECT"', { from: browser.consoleLines.length, timeoutMs: 120000 });
    await start();
    await stageSelect;
    let seconds = (Date.now() - started) / 1000;
    let timeline = await marks(browser);
    if (visit === 'new build') {
      // The old build starts, finds the new one, and reloads into it at stage select.
      await browser.waitFor(() => loads >= 2, { timeoutMs: 120000, what: 'the reload into the new build' });
      await browser.waitFor(async () => (await browser.evaluate(`performance.getEntriesByName('depthrun-shown').length`).catch(() => 0)) > 0,
        { timeoutMs: 120000, what: 'the new build shown' });
      const first = seconds;
      seconds = (Date.now() - started) / 1000;
      timeline = `the old build at stage select after ${first.toFixed(1)} s; the new one: ${await marks(browser)}`;
    }
    await browser.waitFor(() => cachesOnly(browser, build), { timeoutMs: 120000, what: 'the worker\'s cache' }).catch(() => {});
    await sleep(1000);
    console.log(`${visit}: stage select after ${seconds.toFixed(1)} s; ${kb(counts.page)} fetched by the page, ` +
      `${kb(counts.worker)} by the service worker (${timeline})`);
    if (process.env.DEPTHRUN_BENCH_REQUESTS) console.log(`  ${counts.requests.join('\n  ')}`);
    if (visit !== 'new build') await printTimeline(browser, requests, siteUrl);
  }
  const plain = fs.readdirSync(site).filter((f) => !/\.(gz|br)$/.test(f)).map((f) => path.join(site, f));
  const sum = (accept) => plain.reduce((s, f) => s + copyFor(f, accept).stats.size, 0);
  console.log(`the site: ${kb(sum('gzip, deflate, br, zstd'))} as sent to a browser that takes brotli, ${kb(sum('gzip, deflate'))} gzipped`);
} finally {
  await browser.close();
  server.closeAllConnections();
  server.close();
  second.remove();
}
