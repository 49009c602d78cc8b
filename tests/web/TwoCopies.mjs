// Two copies of the browser build in one browser, as a tab beside the installed app: one plays,
// the other says so and neither plays nor writes; taking over moves the game with all of the
// first copy's progress, and taking it back moves it again. A watcher page of the same site
// reads the saved game from IndexedDB all along: once there, it is never missing or broken, and
// its progress never goes back. A page without Web Locks plays as before, and the notice
// follows the page's language.
//
//   node tests/web/TwoCopies.mjs SITE_DIR      (built by ./dev web --build-only)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { Browser } from './Browser.mjs';
import { distinctColours } from './Png.mjs';
import { serve } from '../../web/serve.mjs';

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3 };
const SHOTS = process.env.DEPTHRUN_WEB_SHOTS ?? path.join('build', 'web', 'shots');
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const TEXTS = {
  en: { elsewhere: 'Depth Run is open in another tab or window.', moved: 'Depth Run moved to another tab or window.',
    waiting: 'Waiting for the other tab or window to save and let go…', playHere: 'Play here instead' },
  ja: { elsewhere: 'Depth Run は別のタブかウィンドウで開いています。', playHere: 'ここでプレイする' },
};

// The game's trace in one page's console, from the page's last (re)load on.
class PageTrace {
  constructor(page) {
    this.page = page;
    this.start = 0;
  }

  restart() {
    this.start = this.page.consoleLines.length;
  }

  events() {
    return this.page.consoleLines.slice(this.start).filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
  }

  // The events with the fields of `match`; its `after` is a frame they must come after.
  all({ after = -1, ...match }) {
    return this.events().filter((e) => e.frame > after && Object.entries(match).every(([k, v]) => e[k] === v));
  }

  async waitFor(match, timeoutMs = 20000) {
    let found;
    await this.page.waitFor(() => (found = this.all(match)[0]) !== undefined,
      { timeoutMs, what: `the trace event ${JSON.stringify(match)}` });
    return found;
  }
}

// The saved game as IndexedDB holds it (the text of /data/settings.json), or null when there
// is none; read without creating the database.
const READ_STORE = `(async () => {
  if (!(await indexedDB.databases()).some((d) => d.name === '/data')) return null;
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(null); return; }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/settings.json');
      get.onerror = () => { db.close(); reject(get.error); };
      get.onsuccess = () => {
        db.close();
        resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
      };
    };
  });
})()`;

// The store in the page's own file system: what its game holds on disk.
const PAGE_STORE = `FS.readFile('/data/settings.json', { encoding: 'utf8' })`;

// Reads the saved game from a page of the site that is not the game, over and over, and keeps
// every fault it sees: a store that went missing or broke after it was there, or progress that
// went back (the unlocked level or the finished flag lower, a level's record worse or gone).
class StoreWatcher {
  faults = [];
  reads = 0;
  last = null;

  constructor(page) {
    this.page = page;
  }

  start() {
    this.running = (async () => {
      while (!this.stopped) {
        try {
          this.check(await this.page.evaluate(READ_STORE));
        } catch (error) {
          if (!this.stopped) this.faults.push(`the store could not be read: ${error.message}`);
          return;
        }
        await sleep(50);
      }
    })();
  }

  async stop() {
    this.stopped = true;
    await this.running;
  }

  check(text) {
    ++this.reads;
    if (text === null) {
      if (this.last) this.faults.push('the store went missing');
      return;
    }
    let store;
    try {
      store = JSON.parse(text);
    } catch {
      this.faults.push(`a broken store: ${text.slice(0, 80)}`);
      return;
    }
    if (this.last) {
      for (const key of ['unlocked_level', 'game_finished']) {
        if ((store[key] ?? 0) < (this.last[key] ?? 0)) this.faults.push(`${key} went back: ${this.last[key]} → ${store[key]}`);
      }
      for (const [key, best] of Object.entries(this.last).filter(([k]) => k.startsWith('best_'))) {
        if (!(key in store) || store[key] > best) this.faults.push(`${key} went back: ${best} → ${store[key]}`);
      }
    }
    this.last = store;
  }
}

async function notice(page) {
  return page.evaluate(`(() => {
    const notice = document.getElementById('elsewhere');
    if (!notice || notice.hidden) return null;
    const button = document.getElementById('play-here');
    const box = button.getBoundingClientRect();
    // Without the zero-width spaces that mark where a Japanese line may break.
    const text = document.getElementById('elsewhere-text').textContent.replace(/\u200b/g, '');
    return { text, button: button.hidden ? null : button.textContent,
      x: box.x + box.width / 2, y: box.y + box.height / 2 };
  })()`);
}

async function waitForNotice(page, text, what) {
  let shown;
  await page.waitFor(async () => (shown = await notice(page))?.text === text, { timeoutMs: 20000, what });
  return shown;
}

async function shot(page, name) {
  const image = await page.screenshot();
  fs.mkdirSync(SHOTS, { recursive: true });
  fs.writeFileSync(path.join(SHOTS, `${name}.png`), image.png);
  assert.equal(`${image.width}x${image.height}`, '1170x2532', `${name}: the screenshot has the phone's device pixels`);
  assert.ok(distinctColours(image, 7) >= 3, `${name}: the screenshot shows the notice`);
}

const gameStarted = (page) => page.evaluate('!!(typeof Module !== "undefined" && Module.calledRun)');

// The first copy plays: the bot clears levels.
async function firstCopyPlays(first, trace, address) {
  await first.goto(`${address}/?trace&autoplay&seed=5`);
  await trace.waitFor({ ev: 'phase', phase: 'PLAY' }, 30000);
  assert.equal(await notice(first), null, 'the only copy plays without a notice');
}

// Until a clear is saved and the next level is under way: the store on disk then lacks the
// play time since the clear, which only the copy's next pause or end hands to it.
async function firstCopyClears(first, trace) {
  const clear = await trace.waitFor({ ev: 'analytics', name: 'gameClear' }, 60000);
  await first.waitFor(() => trace.events().some((e) => e.ev === 'save' && e.frame >= clear.frame),
    { what: 'the clear saved' });
  const play = await trace.waitFor({ ev: 'phase', phase: 'PLAY', after: clear.frame }, 30000);
  await trace.waitFor({ ev: 'depth', after: play.frame }, 30000);
}

// The second copy says that the game is open elsewhere, and its game does not start, not even
// for the frame a hidden page runs.
async function secondCopyWaits(second, secondTrace, address) {
  await second.goto(`${address}/?trace`);
  const shown = await waitForNotice(second, TEXTS.en.elsewhere, 'the second copy to say that the game is open elsewhere');
  assert.equal(shown.button, TEXTS.en.playHere, 'the notice offers to play here');
  await shot(second, 'copies-1-open-elsewhere');
  await second.hide();
  await second.show();
  assert.equal(await gameStarted(second), false, 'the second copy does not start its game');
  assert.deepEqual(secondTrace.events(), [], 'the second copy runs no frame and saves nothing');
}

// Makes the page's copies into IndexedDB slow, as on a slow phone: each starts 700 ms late.
const SLOW_STORAGE = `(() => {
  const copy = FS.syncfs;
  FS.syncfs = (populate, done) => setTimeout(() => copy.call(FS, populate, done), 700);
  return true;
})()`;

// The player takes the game over in the second copy while the first is in the background: the
// first ends with "moved" and its last save; the second starts from exactly that store, even
// though the first one's storage is slow.
async function takesOver(from, fromTrace, to, toTrace) {
  const shown = await notice(to);
  await from.evaluate(SLOW_STORAGE);
  await from.hide();
  await to.tap(shown.x, shown.y);
  await fromTrace.waitFor({ ev: 'end', reason: 'moved' });
  await toTrace.waitFor({ ev: 'phase', phase: 'STAGE_SELECT' }, 30000);
  const ended = await from.evaluate(PAGE_STORE);
  const started = await to.evaluate(PAGE_STORE);
  assert.equal(started, ended, 'the copy that takes over starts from the store the other one ended with');
  const lastLevel = fromTrace.all({ ev: 'level' }).at(-1).level;
  assert.equal(toTrace.all({ ev: 'level' })[0].level, lastLevel, 'and on the level the other one was at');
  assert.equal(await notice(to), null, 'the copy that plays shows no notice');
  await from.show();
  const moved = await waitForNotice(from, TEXTS.en.moved, 'the first copy to say that the game moved');
  assert.equal(moved.button, TEXTS.en.playHere, 'the game can be taken back');
  return JSON.parse(ended);
}

// A copy whose game moved away, hidden and shown again, runs no frame and writes nothing.
async function movedCopyStaysStill(page, trace) {
  const seen = trace.events().length;
  await page.hide();
  await page.show();
  await sleep(300);
  assert.deepEqual(trace.events().slice(seen), [], 'the copy whose game moved runs no frame when hidden');
}

// Taking the game back reloads the old page, which takes over as it starts. The copy that
// holds the game is paused (as a busy or frozen page is) when the request first comes: it
// misses it, the new page keeps waiting and asking, and once the holder runs again it lets go.
async function takesBack(page, trace, other, otherTrace) {
  const shown = await notice(page);
  await other.send('Debugger.enable');
  await other.send('Debugger.pause');
  const reloaded = page.reloaded(30000);
  await page.tap(shown.x, shown.y);
  await reloaded;
  trace.restart();
  await waitForNotice(page, TEXTS.en.waiting, 'the page taking the game back to wait for the paused copy');
  assert.equal(otherTrace.all({ ev: 'end' }).length, 0, 'the paused copy still holds the game');
  await other.send('Debugger.resume');
  await other.send('Debugger.disable');
  await otherTrace.waitFor({ ev: 'end', reason: 'moved' });
  await trace.waitFor({ ev: 'phase', phase: 'STAGE_SELECT' }, 30000);
  await waitForNotice(other, TEXTS.en.moved, 'the other copy to say that the game moved');
  assert.equal(trace.all({ ev: 'level' })[0].level, otherTrace.all({ ev: 'level' }).at(-1).level,
    'the game taken back goes on at the level the other copy was at');
}

// Without Web Locks a page plays at once, as before, even beside a copy that holds the game.
async function playsWithoutWebLocks(browser, address) {
  const page = await browser.newPage();
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: 'delete Navigator.prototype.locks;' });
  const trace = new PageTrace(page);
  await page.goto(`${address}/?trace`);
  await trace.waitFor({ ev: 'phase', phase: 'STAGE_SELECT' }, 30000);
  assert.equal(await notice(page), null, 'a page without Web Locks shows no notice');
  await page.close();
}

async function speaksThePagesLanguage(browser, address) {
  const page = await browser.newPage();
  await page.goto(`${address}/?lang=ja`);
  const shown = await waitForNotice(page, TEXTS.ja.elsewhere, 'the notice in Japanese');
  assert.equal(shown.button, TEXTS.ja.playHere);
  await shot(page, 'copies-4-open-elsewhere-ja');
  await page.close();
}

function gameErrors(page) {
  return page.consoleLines.filter((l) => l.startsWith('exception:') || l.startsWith('depthrun:') ||
    (l.startsWith('{') && JSON.parse(l).ev === 'log' && JSON.parse(l).severity === 'error'));
}

async function main() {
  const site = process.argv[2];
  assert.ok(site && fs.existsSync(path.join(site, 'index.html')), 'usage: TwoCopies.mjs SITE_DIR (with index.html)');
  const server = await serve(site);
  const address = `http://127.0.0.1:${server.address().port}`;
  const browser = await Browser.launch(PHONE);
  const pages = [browser];
  let watcher = null;
  try {
    const watcherPage = await browser.newPage();
    pages.push(watcherPage);
    await watcherPage.goto(`${address}/icon-192.png`); // any page of the site reads its IndexedDB
    watcher = new StoreWatcher(watcherPage);
    watcher.start();

    const first = browser;
    const firstTrace = new PageTrace(first);
    await firstCopyPlays(first, firstTrace, address);
    const second = await browser.newPage();
    pages.push(second);
    const secondTrace = new PageTrace(second);
    await secondCopyWaits(second, secondTrace, address);
    await firstCopyClears(first, firstTrace);

    const handedOver = await takesOver(first, firstTrace, second, secondTrace);
    await shot(first, 'copies-2-moved');
    await movedCopyStaysStill(first, firstTrace);
    await takesBack(first, firstTrace, second, secondTrace);
    await shot(second, 'copies-3-moved-back');
    // The copy that took the game back plays on: a level beyond what was handed over is saved.
    await first.waitFor(() => (watcher.last?.unlocked_level ?? 0) > handedOver.unlocked_level,
      { timeoutMs: 60000, what: `a level beyond ${handedOver.unlocked_level} unlocked by the copy that took the game back` });
    await watcher.stop();
    assert.deepEqual(watcher.faults, [], `the saved game, read ${watcher.reads} times, was never lost and never went back`);

    await speaksThePagesLanguage(browser, address);
    await playsWithoutWebLocks(browser, address);
    for (const page of pages) assert.deepEqual(gameErrors(page), [], 'no page logged an error or threw');
    console.log(`browser: two copies: one played, the other waited; the game moved there and back with its ` +
      `progress (unlocked level ${handedOver.unlocked_level} handed over, ${watcher.last.unlocked_level} at the end), ` +
      `the store read ${watcher.reads} times (screenshots in ${SHOTS})`);
  } catch (error) {
    console.error(`browser test (two copies) failed: ${error.message}`);
    for (const [name, page] of [['first', pages[0]], ['second', pages[2]]]) {
      if (page) console.error(`last console lines of the ${name} copy:\n  ` + page.consoleLines.slice(-12).join('\n  '));
    }
    process.exitCode = 1;
  } finally {
    await watcher?.stop();
    await browser.close();
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
  }
}

await main();
