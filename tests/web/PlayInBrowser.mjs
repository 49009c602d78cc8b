// The browser build played the way a person plays it on a phone: a 390×844 screen at 3×,
// by touch (and one mouse click). From a fresh profile it checks that Chromium finds an
// installable app with its service worker ready, stops the server and reloads: offline, it
// taps through the help, plays level 1 by dragging and reaches the diamond. It hides the page
// and shows it again (the game pauses, saves and goes on), serves the site again and reloads to
// see level 2 still unlocked, then serves a new build at the same address, which replaces the
// cache and keeps the progress. Along the way it checks the canvas size, the screenshots, that
// sound starts with the first touch, and the game's own trace (phases, windows, sounds), which
// the page prints to its console. A second phone checks the language and turning the screen.
//
//   node tests/web/PlayInBrowser.mjs SITE_DIR      (built by ./dev web --build-only)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { Browser } from './Browser.mjs';
import { decodePng, distinctColours } from './Png.mjs';
import { makeSecondBuild, siteFiles } from './SecondBuild.mjs';
import { serve } from '../../web/serve.mjs';

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3 };
const SHOTS = process.env.DEPTHRUN_WEB_SHOTS ?? path.join('build', 'web', 'shots');
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The game's trace, read from the page's console: one JSON object per line.
class PageTrace {
  constructor(browser) {
    this.browser = browser;
    this.start = 0;
  }

  // Forgets what came before (a reload starts a new game).
  restart() {
    this.start = this.browser.consoleLines.length;
  }

  events() {
    return this.browser.consoleLines.slice(this.start).filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
  }

  find(match) {
    return this.events().find((e) => Object.entries(match).every(([k, v]) => e[k] === v));
  }

  async waitFor(match, timeoutMs = 10000) {
    let found;
    await this.browser.waitFor(() => (found = this.find(match)) !== undefined,
      { timeoutMs, what: `the trace event ${JSON.stringify(match)}` });
    return found;
  }

  errors() {
    return this.events().filter((e) => e.ev === 'log' && e.severity === 'error');
  }
}

// A point of the game's canvas in CSS pixels: (dx, dy) canvas units right of and below the
// screen's centre. The canvas is 450×800 units, scaled to fit the screen (docs/ui.md).
function canvasPoint(dx, dy) {
  const scale = Math.min(PHONE.width / 450, PHONE.height / 800);
  return [PHONE.width / 2 + dx * scale, PHONE.height / 2 + dy * scale];
}

const HELP_NEXT = canvasPoint(140, 179);
const HELP_OK = canvasPoint(0, 234);
const STAGE_SELECT_TAP = [PHONE.width * 0.22, PHONE.height * 0.37];
const STEER_FROM = [PHONE.width / 2, PHONE.height * 0.83]; // below the character, off the buttons

// Once the page's loading screen has gone and the canvas has been drawn twice since: the trace
// says a phase has come a frame or so before the page shows it.
async function untilShown(browser) {
  await browser.waitFor(async () => browser.evaluate(`!document.getElementById('status') || document.getElementById('status').hidden`),
    { timeoutMs: 10000, what: 'the loading screen to go' });
  await browser.evaluate(`new Promise((done) => {
    requestAnimationFrame(() => requestAnimationFrame(done));
    setTimeout(done, 1000); // a hidden page draws nothing
  })`);
}

// Taps stage select once it is quiet: a tap under the loading screen or while the wipe still
// runs does nothing.
async function tapStageSelect(browser) {
  await untilShown(browser);
  await browser.waitFor(async () => (await browser.evaluate('Module._depthrun_at_quiet_stage_select()')) === 1,
    { timeoutMs: 10000, what: 'a quiet stage select' });
  await browser.tap(...STAGE_SELECT_TAP);
}

async function shot(browser, name) {
  await untilShown(browser);
  const image = await browser.screenshot();
  fs.mkdirSync(SHOTS, { recursive: true });
  fs.writeFileSync(path.join(SHOTS, `${name}.png`), image.png);
  assert.equal(`${image.width}x${image.height}`, '1170x2532', `${name}: the screenshot has the phone's device pixels`);
  assert.ok(distinctColours(image, 7) >= 8, `${name}: the screenshot shows a picture, not a blank canvas`);
  return image;
}

function differs(a, b) {
  return !a.rgba.equals(b.rgba);
}

// Whether two screenshots differ between two heights given in canvas units below the centre.
function bandDiffers(a, b, fromUnits, toUnits) {
  const rowBytes = a.width * 4;
  const row = (units) => Math.round(canvasPoint(0, units)[1] * PHONE.deviceScaleFactor);
  return !a.rgba.subarray(row(fromUnits) * rowBytes, row(toUnits) * rowBytes)
    .equals(b.rgba.subarray(row(fromUnits) * rowBytes, row(toUnits) * rowBytes));
}
const HELP_TEXT_BAND = [-195, -145]; // the help's first lines of text

async function audioState(browser) {
  return browser.evaluate(`(() => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    return context ? { state: context.state, time: context.currentTime } : null;
  })()`);
}

// Puts an analyser behind the game's audio output and keeps the loudest sample it has heard
// in window.soundPeak.
async function listen(browser) {
  await browser.evaluate(`(() => {
    const context = Module.SDL2.audioContext;
    const analyser = context.createAnalyser();
    Module.SDL2.audio.scriptProcessorNode.connect(analyser);
    const samples = new Float32Array(analyser.fftSize);
    window.soundPeak = 0;
    (function measure() {
      analyser.getFloatTimeDomainData(samples);
      for (const v of samples) window.soundPeak = Math.max(window.soundPeak, Math.abs(v));
      requestAnimationFrame(measure);
    })();
    return true;
  })()`);
}

// Holds the finger below the character and slides it to one side, as a player steers.
async function steer(browser, direction, holdMs) {
  const [x, y] = STEER_FROM;
  await browser.touchDown(x, y);
  await sleep(100); // the press and the slide in frames of their own
  await browser.touchMove(x + direction * 30, y);
  await sleep(holdMs);
  await browser.touchUp();
}

async function startsFresh(browser, trace) {
  const started = Date.now();
  await trace.waitFor({ ev: 'phase', phase: 'STAGE_SELECT' }, 30000);
  console.log(`browser: stage select ${Date.now() - started} ms after the page loaded`);
  const canvas = await browser.evaluate('[Module.canvas.width, Module.canvas.height, devicePixelRatio]');
  assert.deepEqual(canvas, [1170, 2532, 3], 'the canvas fills the screen in device pixels');
  assert.equal(trace.find({ ev: 'level' })?.level, 1, 'a fresh profile starts on level 1');
  const audio = await audioState(browser);
  assert.ok(audio, 'the game opened audio');
  assert.notEqual(audio.state, 'running', 'no sound before the first touch');
}

async function tapsThroughTheHelp(browser, trace) {
  const title = await shot(browser, '1-stage-select');
  await tapStageSelect(browser);
  await trace.waitFor({ ev: 'window', name: 'help', open: true });
  assert.ok(trace.find({ ev: 'se' }), 'the tap played a sound effect');
  const before = await audioState(browser);
  assert.equal(before.state, 'running', 'sound starts with the first touch');
  await listen(browser);
  await sleep(300);
  assert.ok((await audioState(browser)).time > before.time, 'the audio clock runs');
  let page = await shot(browser, '2-help-1');
  assert.ok(differs(title, page), 'the help window is drawn');
  const firstPage = page;
  // The mouse reaches the same pointer as a finger: page 3 is turned with a click.
  for (const [n, press] of [[2, 'tap'], [3, 'click']]) {
    await browser[press](...HELP_NEXT);
    await sleep(400);
    const next = await shot(browser, `2-help-${n}`);
    assert.ok(differs(page, next), `the help turns to page ${n}`);
    page = next;
  }
  const peak = await browser.evaluate('window.soundPeak');
  assert.ok(peak > 0.01, `the page's audio output carries sound (loudest sample ${peak})`);
  await browser.tap(...HELP_OK);
  await trace.waitFor({ ev: 'window', name: 'help', open: false });
  await trace.waitFor({ ev: 'phase', phase: 'PLAY' }, 3000);
  return firstPage;
}

// The game speaks the browser's language: the help's text changes with it.
async function followsTheBrowsersLanguage(address, englishHelp) {
  // Headless Chromium takes navigator.languages from --accept-lang.
  const browser = await Browser.launch({ ...PHONE, extraArgs: ['--lang=ja', '--accept-lang=ja'] });
  const trace = new PageTrace(browser);
  try {
    await browser.goto(`${address}/?trace`);
    await trace.waitFor({ ev: 'phase', phase: 'STAGE_SELECT' }, 30000);
    await tapStageSelect(browser);
    await trace.waitFor({ ev: 'window', name: 'help', open: true });
    await sleep(400);
    const japaneseHelp = await shot(browser, '6-help-ja');
    assert.ok(bandDiffers(englishHelp, japaneseHelp, ...HELP_TEXT_BAND), 'the help is in Japanese');
    await followsTheScreenWhenTurned(browser);
    assert.deepEqual(trace.errors(), [], 'the game logged no error in Japanese or when turned');
  } finally {
    await browser.close();
  }
}

// Level 1: left off the start piece, left again off the next one (the same look), down onto
// the diamond.
async function playsLevelOne(browser, trace) {
  await sleep(300);
  await steer(browser, -1, 900);
  await trace.waitFor({ ev: 'depth', depth: 1 }, 4000);
  await shot(browser, '3-level-1');
  await steer(browser, -1, 900);
  const clear = await trace.waitFor({ ev: 'analytics', name: 'gameClear' }, 8000);
  assert.equal(trace.find({ ev: 'dead' }), undefined, 'the right route has no needles');
  await trace.waitFor({ ev: 'level', level: 2 }, 20000);
  // The ad network has no thread in a page: its events come from the page's timer.
  for (const what of ['loaded', 'opening', 'closed']) {
    assert.ok(trace.find({ ev: 'ad', kind: 'interstitial', what }), `the first clear's interstitial: ${what}`);
  }
  const saved = trace.events().find((e) => e.ev === 'save' && e.frame >= clear.frame);
  assert.ok(saved, 'the clear is saved at once: a page may be closed at any moment');
  assert.deepEqual(await browser.evaluate('window.vibrations'), [60], 'the clear is felt: one short vibration');
  await trace.waitFor({ ev: 'phase', phase: 'STAGE_SELECT' }, 20000);
  await sleep(300);
  await shot(browser, '4-level-2');
  const last = trace.events().at(-1);
  console.log(`browser: ${last.frame} frames in ${last.t.toFixed(1)} s of game time, ` +
    `${(last.frame / last.t).toFixed(0)} frames per second with this machine's software WebGL`);
}

// Chromium's own install check finds nothing missing, the manifest says what the home screen
// shows, the icons are there at their sizes, and the service worker has filled its cache with
// the site's files as the page gets them (unpacked, though the server sends them compressed).
async function isAnInstallableApp(browser, site) {
  await browser.evaluate('navigator.serviceWorker.ready.then(() => true)');
  await browser.waitFor(async () => (await browser.evaluate('!!navigator.serviceWorker.controller')),
    { timeoutMs: 10000, what: 'the service worker to control the page' });
  assert.deepEqual(await browser.installabilityErrors(), [], 'Chromium finds the page installable');
  const { url, errors, data } = await browser.appManifest();
  assert.deepEqual(errors, [], 'the manifest parses without a fault');
  const manifest = JSON.parse(data);
  assert.equal(new URL(url).pathname, '/manifest.json');
  for (const [key, value] of Object.entries({ name: 'Depth Run', short_name: 'Depth Run', start_url: './',
    display: 'fullscreen', orientation: 'portrait', background_color: '#0b1024', theme_color: '#0b1024', lang: 'en' })) {
    assert.equal(manifest[key], value, `the manifest's ${key}`);
  }
  assert.deepEqual(manifest.categories, ['games'], 'the manifest files the app under games');
  const narrow = manifest.screenshots.filter((shot) => shot.form_factor === 'narrow');
  assert.equal(narrow.length, 1, 'the manifest has one screenshot for phones');
  const screenshot = decodePng(fs.readFileSync(path.join(site, narrow[0].src)));
  assert.equal(`${screenshot.width}x${screenshot.height}`, narrow[0].sizes, 'the screenshot has the size the manifest says');
  assert.ok(screenshot.height > screenshot.width && distinctColours(screenshot, 7) >= 8, 'the screenshot is an upright picture of the game');
  assert.ok(narrow[0].label, 'the screenshot says what it shows');
  const icons = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`).sort();
  assert.deepEqual(icons, ['192x192 any', '192x192 maskable', '512x512 any', '512x512 maskable']);
  const head = await browser.evaluate(`[document.querySelector('link[rel=apple-touch-icon]')?.getAttribute('href'),
    document.querySelector('meta[name=description]')?.content]`);
  assert.ok(head[1] && head[1].length > 40, 'the page describes the game for search and link previews');
  const background = [0x0b, 0x10, 0x24, 255];
  const appleIcon = { src: head[0], sizes: '180x180', purpose: 'maskable' }; // iOS rounds its corners itself
  for (const icon of [...manifest.icons, appleIcon]) {
    const image = decodePng(fs.readFileSync(path.join(site, icon.src)));
    assert.equal(`${image.width}x${image.height}`, icon.sizes, `${icon.src} has its size`);
    assert.ok(distinctColours(image, 5) >= 5, `${icon.src} shows the character`);
    // The icon stands out on a dark wallpaper by its light ring and on a light one by its dark
    // disc: from its left edge to a quarter of its width, the middle row crosses both.
    const row = image.height >> 1;
    const lumas = [];
    for (let x = 0; x < image.width >> 2; ++x) {
      const at = (row * image.width + x) * 4;
      const [r, g, b, a] = image.rgba.subarray(at, at + 4);
      if (a === 255) lumas.push(0.3 * r + 0.6 * g + 0.1 * b);
    }
    assert.ok(Math.max(...lumas) > 150, `${icon.src}: a light ring`);
    assert.ok(Math.min(...lumas) < 40, `${icon.src}: a dark disc`);
    // A maskable icon keeps the character inside the middle circle of 40 % radius: the ring
    // outside it, which a launcher may cut away, is all background.
    const outside = [];
    for (let y = 0; y < image.height; y += 4) {
      for (let x = 0; x < image.width; x += 4) {
        const r = Math.hypot(x + 0.5 - image.width / 2, y + 0.5 - image.height / 2);
        const at = (y * image.width + x) * 4;
        const pixel = [...image.rgba.subarray(at, at + 4)];
        if (r > 0.4 * image.width && pixel.join() !== background.join()) outside.push([x, y]);
      }
    }
    if (icon.purpose === 'maskable') assert.deepEqual(outside, [], `${icon.src}: nothing outside the safe zone`);
    else assert.ok(outside.length > 0, `${icon.src}: the character fills the icon`);
  }
  const { build, files } = siteFiles(site);
  // The worker takes over at once on a first visit; its cache may still be filling a moment.
  const wanted = JSON.stringify([`depthrun-${build}`]);
  await browser.waitFor(async () => JSON.stringify(Object.keys(await cacheContents(browser))) === wanted,
    { timeoutMs: 10000, what: 'one cache, named by the build' });
  const cached = await cacheContents(browser);
  const kept = fs.readdirSync(site).filter((f) => !/\.(gz|br)$/.test(f) && f !== 'sw.js' && !f.startsWith('screenshot-'));
  assert.deepEqual(Object.keys(files).sort(), ['./', ...kept].sort(), 'the worker\'s list names the site\'s files');
  assert.deepEqual(Object.keys(cached[`depthrun-${build}`]).sort(), ['/', ...kept.map((f) => `/${f}`)].sort(),
    'the cache holds the site\'s files and nothing else');
  for (const [file, { size, encoding }] of Object.entries(cached[`depthrun-${build}`])) {
    const onDisk = fs.statSync(path.join(site, file === '/' ? 'index.html' : file)).size;
    assert.equal(size, onDisk, `the cache holds ${file} unpacked`);
    assert.equal(encoding, null, `the cached ${file} claims no compression`);
  }
  return build;
}

// Every cache of the page's origin: name → { path → { size, encoding } }.
async function cacheContents(browser) {
  return browser.evaluate(`(async () => {
    const all = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      all[name] = {};
      for (const request of await cache.keys()) {
        const response = await cache.match(request);
        all[name][new URL(request.url).pathname] = {
          size: (await response.arrayBuffer()).byteLength, encoding: response.headers.get('Content-Encoding'),
        };
      }
    }
    return all;
  })()`);
}

// Stops the page's server, open connections included, as when the phone has no network.
async function stopServing(server) {
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
}

// With the server gone, a reload starts the game from the service worker's cache; what is not
// cached fails.
async function startsOffline(browser, trace) {
  trace.restart();
  await browser.reload();
  await startsFresh(browser, trace);
  const outside = await browser.evaluate(`fetch('not-cached.txt').then(() => 'fetched', () => 'failed')`);
  assert.equal(outside, 'failed', 'the server is gone: a file outside the cache cannot be fetched');
  await recordVibrations(browser);
}

// navigator.vibrate, replaced by a recorder: window.vibrations holds what the game asked for.
async function recordVibrations(browser) {
  await browser.evaluate(`(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
    return true;
  })()`);
}

// A hidden page gets no animation frames: the game stops where it was, hears the pause in a
// frame of its own and saves, its sound stops; shown again, frames and sound go on.
async function pausesAndSavesWhenHidden(browser, trace) {
  await sleep(300);
  assert.equal((await audioState(browser)).state, 'running', 'the sound runs before the page is hidden');
  const before = trace.events().length;
  await browser.hide();
  await browser.waitFor(() => trace.events().slice(before).some((e) => e.ev === 'save'),
    { timeoutMs: 5000, what: 'a save once the page is hidden' });
  await sleep(200);
  assert.equal((await audioState(browser)).state, 'suspended', 'the sound stops while the page is hidden');
  const hiddenFrame = trace.events().at(-1).frame;
  await sleep(1000);
  assert.ok(trace.events().at(-1).frame <= hiddenFrame + 1, 'no frames run while the page is hidden');
  await browser.show();
  await browser.waitFor(async () => (await audioState(browser)).state === 'running',
    { timeoutMs: 5000, what: 'the sound to come back when the page is shown' });
  // The game goes on where it was: a tap on the stage select starts level 2.
  const shown = trace.events().length;
  await browser.tap(...STAGE_SELECT_TAP);
  await browser.waitFor(() => trace.events().slice(shown).some((e) => e.ev === 'phase' && e.phase === 'PLAY'),
    { timeoutMs: 5000, what: 'level 2 to start with a tap after the page was shown again' });
  assert.ok(trace.events().at(-1).frame > hiddenFrame + 5, 'frames run again once the page is shown');
  assert.equal(trace.events().slice(before).find((e) => e.ev === 'level'), undefined, 'still at level 2');
}

// A second build (a changed page, so a new hash) at the same address. The start after it
// plays the cached build, which looks for a new one at once; the new worker fetches only the
// changed page and waits. At stage select, with the progress saved, it takes over: the page
// reloads by itself into the new build, with the progress kept in IndexedDB, and the new cache
// replaces the old one.
//
// This runs in a browser of its own, drawing at 1x: Chromium drawing the game in software at
// 3x (as the rest of the test does) starves its service worker jobs, and one update that
// waits holds up every later one, which a phone drawing with its GPU does not do.
async function takesANewBuild(site) {
  const browser = await Browser.launch({ ...PHONE, deviceScaleFactor: 1 });
  const trace = new PageTrace(browser);
  let server = await serve(site);
  const port = server.address().port;
  const second = makeSecondBuild(site, {
    'index.html': (bytes) => Buffer.from(bytes.toString('utf8').replace('</html>', '<!-- the second build -->\n</html>')),
  });
  // Each new document starts a new trace.
  let loads = 0;
  browser.on('Page.frameNavigated', ({ frame }) => {
    if (frame.parentId) return;
    loads += 1;
    trace.restart();
  });
  try {
    assert.notEqual(second.build, siteFiles(site).build, 'a changed page makes a new build');
    // The bot clears level 1 on the first build; the page then starts again at level 2.
    await browser.goto(`http://127.0.0.1:${port}/?trace&autoplay`);
    await trace.waitFor({ ev: 'level', level: 2 }, 60000);
    await browser.waitFor(async () => (await cacheNames(browser)).length === 1, { timeoutMs: 10000, what: 'the worker\'s cache' });
    await browser.goto(`http://127.0.0.1:${port}/?trace`);
    await trace.waitFor({ ev: 'phase', phase: 'STAGE_SELECT' }, 30000);
    assert.equal(trace.find({ ev: 'level' })?.level, 2, 'the first build goes on at level 2');
    await stopServing(server);
    server = await serve(second.dir, { port });
    const fetched = [];
    server.on('request', (request, response) => {
      response.on('finish', () => { if (response.statusCode === 200) fetched.push(new URL(request.url, 'http://x').pathname); });
    });
    loads = 0;
    await browser.reload();
    await browser.waitFor(() => loads >= 2, { timeoutMs: 30000, what: 'the page to reload itself into the new build' });
    await trace.waitFor({ ev: 'phase', phase: 'STAGE_SELECT' }, 30000);
    assert.ok(await browser.evaluate(`document.documentElement.outerHTML.includes('the second build')`),
      'the reload plays the new build');
    assert.equal(trace.find({ ev: 'level' })?.level, 2, 'the new build goes on at level 2');
    assert.deepEqual(await cacheNames(browser), [`depthrun-${second.build}`], 'the new build\'s cache replaces the old one');
    assert.deepEqual([...new Set(fetched)].sort(), ['/', '/sw.js'], 'the new build fetched only its changed page and its worker');
    assert.equal(loads, 2, 'one reload into the new build, no more');
    assert.deepEqual(trace.errors(), [], 'the new build logged no error');
  } finally {
    await browser.close();
    await stopServing(server);
    second.remove();
  }
}

async function cacheNames(browser) {
  return browser.evaluate('caches.keys()');
}

async function keepsProgressAfterAReload(browser, trace) {
  await sleep(500); // the save reaches IndexedDB in the background
  trace.restart();
  await browser.reload();
  await trace.waitFor({ ev: 'phase', phase: 'STAGE_SELECT' }, 30000);
  assert.equal(trace.find({ ev: 'level' })?.level, 2, 'after a reload the game goes on at level 2');
  await shot(browser, '5-after-reload');
}

// Turned sideways and back, the canvas keeps filling the screen in device pixels.
async function followsTheScreenWhenTurned(browser) {
  const canvasSize = () => browser.evaluate('[Module.canvas.width, Module.canvas.height]');
  const turns = [
    [{ width: PHONE.height, height: PHONE.width, angle: 90, type: 'landscapePrimary' }, [2532, 1170]],
    [{ width: PHONE.width, height: PHONE.height, angle: 0, type: 'portraitPrimary' }, [1170, 2532]],
  ];
  for (const [{ width, height, angle, type }, pixels] of turns) {
    await browser.send('Emulation.setDeviceMetricsOverride', {
      width, height, deviceScaleFactor: PHONE.deviceScaleFactor, mobile: true, screenOrientation: { type, angle },
    });
    await browser.waitFor(async () => JSON.stringify(await canvasSize()) === JSON.stringify(pixels),
      { timeoutMs: 5000, what: `a ${pixels.join('×')} canvas after turning the phone to ${type}` });
  }
}

async function main() {
  const site = process.argv[2];
  assert.ok(site && fs.existsSync(path.join(site, 'index.html')), 'usage: PlayInBrowser.mjs SITE_DIR (with index.html)');
  let server = await serve(site);
  const port = server.address().port;
  // Chromium's own default: a page may start sound only after a gesture, as on a phone.
  const browser = await Browser.launch(PHONE);
  const trace = new PageTrace(browser);
  const address = `http://127.0.0.1:${port}`;
  try {
    await browser.goto(`${address}/?trace&seed=11`);
    await startsFresh(browser, trace);
    const build = await isAnInstallableApp(browser, site);
    await stopServing(server);
    server = null;
    await startsOffline(browser, trace);
    const englishHelp = await tapsThroughTheHelp(browser, trace);
    await playsLevelOne(browser, trace);
    await pausesAndSavesWhenHidden(browser, trace);
    server = await serve(site, { port });
    await keepsProgressAfterAReload(browser, trace);
    assert.deepEqual(trace.errors(), [], 'the game logged no error');
    const crashes = browser.consoleLines.filter((l) => l.startsWith('exception:'));
    assert.deepEqual(crashes, [], 'the page threw nothing');
    await followsTheBrowsersLanguage(address, englishHelp);
    await takesANewBuild(site);
    console.log(`browser: installable, level 1 played offline by touch, paused and saved when hidden, ` +
      `kept across a reload, a new build taken at stage select (screenshots in ${SHOTS})`);
  } catch (error) {
    console.error(`browser test failed: ${error.message}`);
    console.error('last console lines:\n  ' + browser.consoleLines.slice(-15).join('\n  '));
    process.exitCode = 1;
  } finally {
    await browser.close();
    if (server) await stopServing(server);
  }
}

await main();
