// How long a phone waits for stage select on its first visit, on its next one, and on the
// first start after a new build, in headless Chromium as a mid-range phone: 4x CPU throttling,
// 200 KB/s down and up with 150 ms round trips, for the page and for its service worker alike.
// The bytes are counted at the server, split by who asked: the page, or the service worker
// (its requests name sw.js as their referrer; the worker's own script counts as the worker's).
// The new build is a copy of the site whose wasm has one more custom section: new bytes, the
// same code, as a change to the game's code would be. Printed, never asserted.
//
//   ./dev web --build-only && node bench/FirstVisit.mjs build/web/site
import fs from 'node:fs';
import path from 'node:path';
import { Browser } from '../tests/web/Browser.mjs';
import { makeSecondBuild, siteFiles, withCustomSection } from '../tests/web/SecondBuild.mjs';
import { serve } from '../web/serve.mjs';

const site = process.argv[2] ?? 'build/web/site';
const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625 };
const NETWORK = { offline: false, latency: 150, downloadThroughput: 200 * 1024, uploadThroughput: 200 * 1024 };
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Counts the body bytes the server sends, by who asked.
function countAt(server, counts) {
  server.on('request', (request, response) => {
    let bytes = 0;
    for (const method of ['write', 'end']) {
      const original = response[method].bind(response);
      response[method] = (chunk, ...rest) => {
        if (chunk && typeof chunk !== 'function') bytes += Buffer.byteLength(chunk);
        return original(chunk, ...rest);
      };
    }
    const byWorker = /\/sw\.js(\?|$)/.test(request.headers.referer ?? '') || request.headers['service-worker'] === 'script';
    response.on('finish', () => {
      const who = byWorker ? 'worker' : 'page';
      counts[who] += bytes;
      counts.requests.push(`${who} ${response.statusCode} ${request.url} ${bytes}`);
    });
  });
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
const url = `http://127.0.0.1:${port}/?trace`;
let loads = 0;
browser.on('Page.frameNavigated', ({ frame }) => { if (!frame.parentId) loads += 1; });
try {
  await browser.watchServiceWorkers(async (worker) => {
    await worker.send('Network.enable');
    await worker.send('Network.emulateNetworkConditions', NETWORK);
  });
  await browser.send('Network.enable', {});
  await browser.send('Network.emulateNetworkConditions', NETWORK);
  await browser.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const visits = [
    ['first visit', () => browser.goto(url), siteFiles(site).build],
    ['next visit', () => browser.reload(), siteFiles(site).build],
    ['new build', () => browser.reload(), second.build],
  ];
  for (const [visit, start, build] of visits) {
    if (visit === 'new build') {
      server.closeAllConnections();
      server.close();
      server = await serve(second.dir, { port });
      countAt(server, counts);
    }
    Object.assign(counts, { page: 0, worker: 0, requests: [] });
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
  }
  const gzipped = fs.readdirSync(site).filter((f) => f.endsWith('.gz')).reduce((s, f) => s + fs.statSync(path.join(site, f)).size, 0);
  console.log(`the site: ${kb(gzipped)} gzipped`);
} finally {
  await browser.close();
  server.closeAllConnections();
  server.close();
  second.remove();
}
