// A first visit on a slowed network, as a phone and as a tablet from a fresh profile: the
// loading screen shows the bytes of the game arriving from its first paint (a bar that only
// grows, and its percentage, then "Starting"), and goes once the game shows. Everything the
// visit fetches, the page's own requests and the service worker's, counted at the server until
// the worker has filled its cache, comes to at most 1.05 times the site's size as the server
// sends it to this browser (brotli, which Chromium takes on localhost): each file is downloaded
// once. Screenshots of the loading screen are kept in build/web/shots.
//
//   node tests/web/FirstVisitTest.mjs SITE_DIR      (built by ./dev web --build-only)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { Browser } from './Browser.mjs';
import { siteFiles } from './SecondBuild.mjs';
import { onSent } from './SentBytes.mjs';
import { copyFor, serve } from '../../web/serve.mjs';

const SHOTS = process.env.DEPTHRUN_WEB_SHOTS ?? path.join('build', 'web', 'shots');
const SCREENS = [
  ['phone', { width: 412, height: 915, deviceScaleFactor: 2.625 }],
  ['tablet', { width: 768, height: 1024, deviceScaleFactor: 2 }],
];
const SLOW = { offline: false, latency: 40, downloadThroughput: 400 * 1024, uploadThroughput: 400 * 1024 };
const AMBER = [0xf0, 0xb0, 0x30];

// The site's size as the server sends it to a browser with this Accept-Encoding: what the
// worker keeps, and the worker itself, each in the coding chosen for it.
function sentSize(site, acceptEncoding) {
  const files = Object.keys(siteFiles(site).files).map((f) => (f === './' ? 'index.html' : f));
  return [...new Set(files), 'sw.js'].reduce((sum, f) => sum + copyFor(path.join(site, f), acceptEncoding).stats.size, 0);
}

// Bytes of the bodies the server sends, from now on, and the codings the browser accepts.
function countBytes(server) {
  const counted = { bytes: 0, requests: [], accepted: new Set() };
  server.on('request', (request) => counted.accepted.add(request.headers['accept-encoding'] ?? ''));
  onSent(server, (request, response, bytes) => {
    counted.bytes += bytes;
    counted.requests.push(`${response.statusCode} ${request.url} ${bytes} ${response.getHeader('content-encoding') ?? ''}`);
  });
  return counted;
}

// The loading screen as the page shows it now.
function loadingScreen(browser) {
  return browser.evaluate(`(() => {
    const status = document.getElementById('status');
    const fill = document.getElementById('status-fill');
    const text = document.getElementById('status-text');
    if (!status || !fill) return null;
    return { shown: getComputedStyle(status).display !== 'none', width: fill.getBoundingClientRect().width,
      bar: fill.parentElement.getBoundingClientRect().width, text: text.textContent };
  })()`);
}

function countColour(image, [r, g, b]) {
  let n = 0;
  for (let i = 0; i < image.rgba.length; i += 4) {
    if (Math.abs(image.rgba[i] - r) < 8 && Math.abs(image.rgba[i + 1] - g) < 8 && Math.abs(image.rgba[i + 2] - b) < 8) ++n;
  }
  return n;
}

async function visitsOnce(site, name, screen) {
  const server = await serve(site);
  const counted = countBytes(server);
  const browser = await Browser.launch(screen);
  try {
    await browser.send('Network.enable', {});
    await browser.send('Network.emulateNetworkConditions', SLOW);
    const navigation = browser.send('Page.navigate', { url: `http://127.0.0.1:${server.address().port}/?trace` });
    const seen = [];
    let shot = null;
    for (;;) {
      const now = await loadingScreen(browser).catch(() => null);
      if (now && !now.shown && seen.length) break;
      if (now && now.shown && now.text) {
        seen.push(now);
        const percent = Number(/(\d+)%/.exec(now.text)?.[1]);
        if (!shot && percent >= 20 && percent <= 80) shot = await browser.screenshot();
      }
      await new Promise((done) => setTimeout(done, 30));
    }
    await navigation;
    await browser.waitForConsole('"phase":"STAGE_SELECT"', { timeoutMs: 60000 });

    // The bar only grows, from the first look to full, and the text says how far it is.
    assert.ok(seen.length >= 5, `${name}: the loading screen was seen while the game loaded (${seen.length} looks)`);
    assert.match(seen[0].text, /^Loading \d+%$/, `${name}: the first look shows the progress`);
    assert.ok(Number(/(\d+)%/.exec(seen[0].text)[1]) < 50, `${name}: the progress shows from early on`);
    for (let i = 1; i < seen.length; ++i) {
      assert.ok(seen[i].width >= seen[i - 1].width, `${name}: the bar never shrinks (${seen[i - 1].width} → ${seen[i].width})`);
    }
    const percents = seen.map((s) => /(\d+)%/.exec(s.text)).filter(Boolean).map((m) => Number(m[1]));
    assert.ok(new Set(percents).size >= 3, `${name}: the percentage moves as the bytes arrive (${[...new Set(percents)]})`);
    const last = seen.at(-1);
    assert.equal(last.text, 'Starting', `${name}: once every byte is in, the game is starting`);
    assert.ok(Math.abs(last.width - last.bar) < 8, `${name}: the bar is full then`);

    assert.ok(shot, `${name}: a screenshot while loading`);
    fs.mkdirSync(SHOTS, { recursive: true });
    fs.writeFileSync(path.join(SHOTS, `loading-${name}.png`), shot.png);
    const image = shot;
    const pixels = [Math.round(screen.width * screen.deviceScaleFactor), Math.round(screen.height * screen.deviceScaleFactor)];
    assert.deepEqual([image.width, image.height], pixels, `${name}: the screenshot has the screen's device pixels`);
    assert.ok(countColour(image, AMBER) > 200, `${name}: the loading screen shows its bar`);

    // The worker fills its cache from what the page fetched: count until it has.
    const { build } = siteFiles(site);
    await browser.waitFor(async () => JSON.stringify(await browser.evaluate('caches.keys()')) === `["depthrun-${build}"]` &&
      await browser.evaluate('!!navigator.serviceWorker.controller'), { timeoutMs: 30000, what: `${name}: the worker's cache` });
    assert.equal(counted.accepted.size, 1, `${name}: one Accept-Encoding for every request (${[...counted.accepted]})`);
    const [accepted] = counted.accepted;
    const size = sentSize(site, accepted);
    console.log(`first visit (${name}): ${counted.bytes} bytes fetched, the site is ${size} bytes as sent ` +
      `(Accept-Encoding: ${accepted}) (${(counted.bytes / size).toFixed(3)}x); the loading screen was seen ${seen.length} times`);
    assert.ok(counted.bytes <= 1.05 * size,
      `${name}: the first visit fetched ${counted.bytes} bytes, more than 1.05 times the site's ${size}:\n  ${counted.requests.join('\n  ')}`);
    const errors = browser.consoleLines.filter((l) => l.startsWith('exception:'));
    assert.deepEqual(errors, [], `${name}: the page threw nothing`);
  } finally {
    await browser.close();
    server.closeAllConnections();
    server.close();
  }
}

async function main() {
  const site = process.argv[2];
  assert.ok(site && fs.existsSync(path.join(site, 'index.html')), 'usage: FirstVisitTest.mjs SITE_DIR (with index.html)');
  try {
    for (const [name, screen] of SCREENS) await visitsOnce(site, name, screen);
    console.log(`first visit: each file fetched once, progress shown while loading (screenshots in ${SHOTS})`);
  } catch (error) {
    console.error(`first visit test failed: ${error.message}`);
    process.exitCode = 1;
  }
}

await main();
