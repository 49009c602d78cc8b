// The browser build on a phone's screen (412×915 at 2.625, touch): held sideways it stands
// still behind the screen that asks to be turned upright, and a tap there reaches nothing;
// upright again it plays on. With a notch (59 CSS px) and a home bar (34) its buttons move
// inside the safe area: the settings button is where the safe area puts it. With vibration
// switched off in the settings a death asks nothing of navigator.vibrate. Screenshots go to
// build/web/shots (turned-*.png).
//
//   node tests/web/TurnedPhone.mjs SITE_DIR      (built by ./dev web --build-only)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { Browser } from './Browser.mjs';
import { serve } from '../../web/serve.mjs';

const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625 };
const NOTCH = { top: 59, right: 0, bottom: 34, left: 0 };
const SHOTS = process.env.DEPTHRUN_WEB_SHOTS ?? path.join('build', 'web', 'shots');
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function events(browser, from) {
  return browser.consoleLines.slice(from).filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
}

function find(browser, from, match) {
  return events(browser, from).find((e) => Object.entries(match).every(([k, v]) => e[k] === v));
}

async function waitFor(browser, from, match, timeoutMs = 10000) {
  let found;
  await browser.waitFor(() => (found = find(browser, from, match)) !== undefined,
    { timeoutMs, what: `the trace event ${JSON.stringify(match)}` });
  return found;
}

async function shot(browser, name) {
  fs.mkdirSync(SHOTS, { recursive: true });
  const image = await browser.screenshot();
  fs.writeFileSync(path.join(SHOTS, `turned-${name}.png`), image.png);
  return image;
}

// A point in CSS pixels, (dx, dy) canvas units right of and below the safe area's centre, on
// a screen of `size` with `insets` (docs/ui.md: the 450×800 units fit the safe area).
function canvasPoint(dx, dy, insets = { top: 0, right: 0, bottom: 0, left: 0 }, size = PHONE) {
  const w = size.width - insets.left - insets.right;
  const h = size.height - insets.top - insets.bottom;
  const scale = Math.min(w / 450, h / 800);
  return [insets.left + w / 2 + dx * scale, insets.top + h / 2 + dy * scale];
}

// A point `dx`, `dy` canvas units in from the safe area's top-right corner.
function fromTopRight(dx, dy, insets) {
  const w = PHONE.width - insets.left - insets.right;
  const h = PHONE.height - insets.top - insets.bottom;
  const scale = Math.min(w / 450, h / 800);
  return [PHONE.width - insets.right - dx * scale, insets.top + dy * scale];
}

async function turn(browser, { width, height }, type, angle) {
  await browser.send('Emulation.setDeviceMetricsOverride', {
    width, height, deviceScaleFactor: PHONE.deviceScaleFactor, mobile: true, screenOrientation: { type, angle },
  });
}

// Held sideways: the turn screen covers the game, which stands still; a tap on it reaches
// nothing; upright again, the game plays on.
async function asksToBeTurnedUpright(browser) {
  const from = browser.consoleLines.length;
  await turn(browser, { width: PHONE.height, height: PHONE.width }, 'landscapePrimary', 90);
  const turned = await waitFor(browser, from, { ev: 'turned', on: true }, 5000);
  await waitFor(browser, from, { ev: 'bgm', paused: true }, 2000);
  await sleep(500);
  await shot(browser, 'landscape');
  await browser.tap(PHONE.height * 0.3, PHONE.width * 0.5);
  await sleep(500);
  assert.equal(find(browser, from, { ev: 'window', name: 'help', open: true }), undefined,
    'a tap on the turn screen opens nothing');
  const standing = events(browser, from).filter((e) => e.frame > turned.frame);
  assert.ok(standing.every((e) => e.t === turned.t), 'no game time passes while the phone is sideways');
  const back = browser.consoleLines.length;
  await turn(browser, PHONE, 'portraitPrimary', 0);
  await waitFor(browser, back, { ev: 'turned', on: false }, 5000);
  await waitFor(browser, back, { ev: 'bgm', paused: false }, 2000);
}

// The notch and the home bar: the page hands the insets to the game, which lays its buttons
// out inside them. The settings button is found 59 px lower than on a screen without them (a
// tap that missed it would be a tap on the open screen, which opens the help).
async function keepsOutOfTheNotch(browser) {
  const from = browser.consoleLines.length;
  try {
    await browser.send('Emulation.setSafeAreaInsetsOverride', { insets: NOTCH });
  } catch {
    // A Chromium without the override: the page's probe takes the insets as its padding.
    await browser.evaluate(`(() => {
      document.getElementById('safe-area-probe').style.padding = '${NOTCH.top}px ${NOTCH.right}px ${NOTCH.bottom}px ${NOTCH.left}px';
      return true;
    })()`);
  }
  await sleep(500);
  const reported = await browser.evaluate(`(() => {
    const s = getComputedStyle(document.getElementById('safe-area-probe'));
    return [s.paddingTop, s.paddingBottom];
  })()`);
  assert.deepEqual(reported, [`${NOTCH.top}px`, `${NOTCH.bottom}px`], 'the page reads the insets');
  await shot(browser, 'notch');
  const settings = fromTopRight(60, 180, NOTCH);
  const [, plainY] = fromTopRight(60, 180, { top: 0, right: 0, bottom: 0, left: 0 });
  assert.ok(settings[1] - plainY > 40, 'the tap lies off where the button would be without the notch');
  await browser.tap(...settings);
  await waitFor(browser, from, { ev: 'window', name: 'settings', open: true }, 3000);
  assert.equal(find(browser, from, { ev: 'window', name: 'help', open: true }), undefined, 'the tap reached the button');
}

// The settings' vibration switch off (the settings window is open): a death asks nothing of
// navigator.vibrate.
async function vibratesOnlyWhenAsked(browser) {
  await browser.evaluate(`(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
    return true;
  })()`);
  const from = browser.consoleLines.length;
  await sleep(300);
  // The vibration row's toggle: the third of five rows, 100 units right of the centre.
  await browser.tap(...canvasPoint(100, -37.5, NOTCH));
  await sleep(400);
  await shot(browser, 'settings');
  await browser.tap(...canvasPoint(0, 250, NOTCH));
  await waitFor(browser, from, { ev: 'window', name: 'settings', open: false }, 3000);
  await sleep(300);
  // The first tap on the open screen shows the help; its OK starts play.
  await browser.tap(PHONE.width * 0.22, PHONE.height * 0.45);
  await waitFor(browser, from, { ev: 'window', name: 'help', open: true }, 3000);
  await sleep(400);
  await shot(browser, 'notch-help');
  await browser.tap(...canvasPoint(0, 234, NOTCH));
  await waitFor(browser, from, { ev: 'phase', phase: 'PLAY' }, 5000);
  await sleep(300);
  // Level 1's wrong side: right, into the needles.
  const [x, y] = [PHONE.width / 2, PHONE.height * 0.8];
  await browser.touchDown(x, y);
  await sleep(100);
  await browser.touchMove(x + 30, y);
  await sleep(1200);
  await browser.touchUp();
  await waitFor(browser, from, { ev: 'dead' }, 5000);
  await sleep(300);
  assert.deepEqual(await browser.evaluate('window.vibrations'), [], 'vibration off: the death does not vibrate');
  assert.equal(find(browser, from, { ev: 'vibrate' }), undefined, 'vibration off: no pulse asked for');
}

async function main() {
  const site = process.argv[2];
  assert.ok(site && fs.existsSync(path.join(site, 'index.html')), 'usage: TurnedPhone.mjs SITE_DIR (with index.html)');
  const server = await serve(site);
  const browser = await Browser.launch(PHONE);
  try {
    await browser.goto(`http://127.0.0.1:${server.address().port}/?trace&seed=3`);
    await waitFor(browser, 0, { ev: 'phase', phase: 'STAGE_SELECT' }, 30000);
    assert.equal(await browser.evaluate('matchMedia("(pointer: coarse)").matches'), true, 'the phone has a touch screen');
    assert.equal(find(browser, 0, { ev: 'turned' }), undefined, 'an upright phone plays');
    await sleep(700);
    await shot(browser, 'upright');
    await asksToBeTurnedUpright(browser);
    await keepsOutOfTheNotch(browser);
    await vibratesOnlyWhenAsked(browser);
    const errors = events(browser, 0).filter((e) => e.ev === 'log' && e.severity === 'error');
    assert.deepEqual(errors, [], 'the game logged no error');
    console.log(`browser: turned sideways and back, kept out of a notch, no vibration when off (screenshots in ${SHOTS})`);
  } catch (error) {
    console.error(`browser test failed: ${error.message}`);
    console.error('last console lines:\n  ' + browser.consoleLines.slice(-15).join('\n  '));
    process.exitCode = 1;
  } finally {
    await browser.close();
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
  }
}

await main();
