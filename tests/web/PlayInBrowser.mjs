// The browser build played the way a person plays it on a phone: a 390×844 screen at 3×,
// by touch (and one mouse click). From a fresh profile it taps through the help, plays
// level 1 by dragging, reaches the diamond, and then reloads the page to see level 2 still
// unlocked. Along the way it checks the canvas size, the screenshots, that sound starts
// with the first touch, and the game's own trace (phases, windows, sounds), which the page
// prints to its console. A second phone checks the language and turning the screen.
//
//   node tests/web/PlayInBrowser.mjs SITE_DIR      (built by ./dev web --build-only)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { Browser } from './Browser.mjs';
import { distinctColours } from './Png.mjs';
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

async function shot(browser, name) {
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
  await browser.tap(...STAGE_SELECT_TAP);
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
    await browser.tap(...STAGE_SELECT_TAP);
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
  await trace.waitFor({ ev: 'phase', phase: 'STAGE_SELECT' }, 20000);
  await sleep(300);
  await shot(browser, '4-level-2');
  const last = trace.events().at(-1);
  console.log(`browser: ${last.frame} frames in ${last.t.toFixed(1)} s of game time, ` +
    `${(last.frame / last.t).toFixed(0)} frames per second with this machine's software WebGL`);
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
  const server = await serve(site);
  // Chromium's own default: a page may start sound only after a gesture, as on a phone.
  const browser = await Browser.launch(PHONE);
  const trace = new PageTrace(browser);
  const address = `http://127.0.0.1:${server.address().port}`;
  try {
    await browser.goto(`${address}/?trace&seed=11`);
    await startsFresh(browser, trace);
    const englishHelp = await tapsThroughTheHelp(browser, trace);
    await playsLevelOne(browser, trace);
    await keepsProgressAfterAReload(browser, trace);
    assert.deepEqual(trace.errors(), [], 'the game logged no error');
    const crashes = browser.consoleLines.filter((l) => l.startsWith('exception:'));
    assert.deepEqual(crashes, [], 'the page threw nothing');
    await followsTheBrowsersLanguage(address, englishHelp);
    console.log(`browser: level 1 played by touch and kept across a reload (screenshots in ${SHOTS})`);
  } catch (error) {
    console.error(`browser test failed: ${error.message}`);
    console.error('last console lines:\n  ' + browser.consoleLines.slice(-15).join('\n  '));
    process.exitCode = 1;
  } finally {
    await browser.close();
    server.close();
  }
}

await main();
