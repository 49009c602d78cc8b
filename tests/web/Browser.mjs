// Drives headless Chromium over the DevTools protocol on a pipe, as a phone: pages with an
// emulated screen and touch, console capture, touch and mouse input, screenshots, hiding and
// showing a page, and Chromium's view of a page as an installable app. Browser.launch starts
// the browser with its first page (the Browser is that page too); newPage opens another one in
// a window of its own, in the same profile, as a second tab or the installed app beside it.
import { spawn } from 'node:child_process';
import { EventEmitter } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { decodePng } from './Png.mjs';

const DEFAULT_EXECUTABLE = '/usr/bin/chromium';
const CALL_TIMEOUT_MS = 30000;
const EXIT_GRACE_MS = 5000;
const STDERR_TAIL_BYTES = 4000;
const STDERR_WAIT_MS = 200;

const ALWAYS_FLAGS = [
  '--headless',
  '--disable-gpu',
  // Without it WebGL has no software fallback once the GPU is off.
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--no-default-browser-check',
];

// Messages on the pipe are JSON texts, each ended by a NUL byte.
class Pipe extends EventEmitter {
  #out;
  #partial = [];

  constructor(outStream, inStream) {
    super();
    this.#out = outStream;
    this.#out.on('error', () => {}); // a dead browser is reported through its exit
    inStream.on('data', (chunk) => this.#read(chunk));
    inStream.on('error', () => {});
  }

  write(message) {
    this.#out.write(JSON.stringify(message) + '\0');
  }

  #read(chunk) {
    let start = 0;
    let nul;
    while ((nul = chunk.indexOf(0, start)) !== -1) {
      this.#partial.push(chunk.subarray(start, nul));
      const text = Buffer.concat(this.#partial).toString('utf8');
      this.#partial = [];
      start = nul + 1;
      this.emit('message', JSON.parse(text));
    }
    if (start < chunk.length) this.#partial.push(chunk.subarray(start));
  }
}

// One page of the browser: its own protocol session, console, events and finger.
export class Page {
  consoleLines = [];

  #browser; // the Browser whose process holds this page (the first page is the Browser)
  #sessionId;
  #targetId;
  #events = new EventEmitter();
  #consoleCallbacks = [];
  #touch = null; // where the finger is while it is down

  constructor(browser) {
    this.#browser = browser ?? this;
  }

  // Sends one protocol command and resolves with its result. Page commands go to the
  // page's session; pass { session: false } for commands to the browser itself.
  send(method, params = {}, { session = true, timeoutMs = CALL_TIMEOUT_MS } = {}) {
    return this.#browser.call(method, params, session ? this.#sessionId : undefined, timeoutMs);
  }

  async goto(url) {
    await this.#untilLoaded(async () => {
      const { errorText } = await this.send('Page.navigate', { url });
      if (errorText) throw new Error(`Page.navigate to ${url}: ${errorText}`);
    });
  }

  async reload() {
    await this.#untilLoaded(() => this.send('Page.reload'));
  }

  // Resolves once the page has loaded anew, after something in the page itself reloaded it.
  async reloaded(timeoutMs = CALL_TIMEOUT_MS) {
    await this.#untilLoaded(async () => {}, timeoutMs);
  }

  // callback(text) for each console message, uncaught exception ("exception: ...")
  // and browser log entry ("log warning: ...", such as a failed load) of the page.
  onConsole(callback) {
    this.#consoleCallbacks.push(callback);
  }

  // callback(params) for each protocol event of the page's session with this method name.
  on(method, callback) {
    this.#events.on(method, callback);
  }

  // Evaluates an expression in the page, awaiting a promise, and returns its value.
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression, returnByValue: true, awaitPromise: true,
    });
    if (exceptionDetails) throw new Error(`evaluate: ${exceptionText(exceptionDetails)}`);
    return result.value;
  }

  // Polls predicateFn (here in Node; it may return a promise) until it is true.
  async waitFor(predicateFn, { timeoutMs = 10000, what = 'a condition' } = {}) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      if (await predicateFn()) return;
      if (Date.now() >= deadline) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
      await sleep(20);
    }
  }

  // Waits for a console line, after the first `from` lines, that matches the pattern.
  async waitForConsole(pattern, { from = 0, timeoutMs = 10000 } = {}) {
    const matches = (line) => (typeof pattern === 'string' ? line.includes(pattern) : pattern.test(line));
    let found;
    await this.waitFor(() => (found = this.consoleLines.slice(from).find(matches)) !== undefined,
      { timeoutMs, what: `console line ${pattern}` });
    return found;
  }

  // Touch input, in CSS pixels, with one finger.
  async touchDown(x, y) {
    this.#touch = { x, y };
    await this.#touchEvent('touchStart', [{ x, y, id: 0 }]);
  }

  async touchMove(x, y) {
    if (!this.#touch) throw new Error('touchMove without touchDown');
    this.#touch = { x, y };
    await this.#touchEvent('touchMove', [{ x, y, id: 0 }]);
  }

  async touchUp() {
    if (!this.#touch) throw new Error('touchUp without touchDown');
    this.#touch = null;
    await this.#touchEvent('touchEnd', []);
  }

  async tap(x, y, holdMs = 60) {
    await this.touchDown(x, y);
    await sleep(holdMs);
    await this.touchUp();
  }

  // Presses at `from`, moves to `to` in even steps, optionally holds, then lets go.
  // Points are [x, y] or { x, y }. Chromium holds back moves within about 15 px of
  // the start unless the page cancels the touchstart (and then sends no click).
  async drag(from, to, { steps = 8, stepMs = 16, holdMs = 0 } = {}) {
    const [x0, y0] = asPoint(from);
    const [x1, y1] = asPoint(to);
    await this.touchDown(x0, y0);
    for (let i = 1; i <= steps; i++) {
      await sleep(stepMs);
      await this.touchMove(x0 + ((x1 - x0) * i) / steps, y0 + ((y1 - y0) * i) / steps);
    }
    if (holdMs > 0) await sleep(holdMs);
    await this.touchUp();
  }

  // Hides the page as a phone does when its app goes to the background (the window is
  // minimised: the page's visibility is "hidden" and it gets no animation frames), and shows it
  // again.
  async hide() {
    await this.#setWindowState('minimized');
    await this.waitFor(async () => (await this.evaluate('document.visibilityState')) === 'hidden',
      { timeoutMs: 5000, what: 'the page to be hidden' });
  }

  async show() {
    await this.#setWindowState('normal');
    await this.waitFor(async () => (await this.evaluate('document.visibilityState')) === 'visible',
      { timeoutMs: 5000, what: 'the page to be shown' });
  }

  // What keeps the page from being installed as an app, as Chromium's install check sees it
  // (an empty list: installable), and its web app manifest: { url, errors, data }.
  async installabilityErrors() {
    const { installabilityErrors } = await this.send('Page.getInstallabilityErrors');
    return installabilityErrors.map((e) => e.errorId);
  }

  async appManifest() {
    return this.send('Page.getAppManifest');
  }

  async click(x, y) {
    const mouse = { x, y, button: 'left', clickCount: 1 };
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...mouse });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...mouse });
  }

  // The page as the screen shows it, in device pixels.
  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    const png = Buffer.from(data, 'base64');
    return { ...decodePng(png), png };
  }

  async saveScreenshot(file) {
    const shot = await this.screenshot();
    fs.writeFileSync(file, shot.png);
    return shot;
  }

  // Closes this page (the first page closes the whole browser: Browser.close).
  async close() {
    if (!this.#targetId) return;
    const targetId = this.#targetId;
    this.#targetId = null;
    await this.send('Target.closeTarget', { targetId }, { session: false }).catch(() => {});
  }

  // Opens the page's target (in a window of its own unless it is the first) and its session.
  async open({ width, height, deviceScaleFactor, newWindow = false }) {
    const noSession = { session: false };
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', newWindow }, noSession);
    this.#targetId = targetId;
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true }, noSession);
    this.#sessionId = sessionId;
    this.#browser.attachSession(sessionId, this.#events);
    this.#events.on('Runtime.consoleAPICalled', (e) => this.#console(e.args.map(describe).join(' ')));
    this.#events.on('Runtime.exceptionThrown', (e) => this.#console(`exception: ${exceptionText(e.exceptionDetails)}`));
    this.#events.on('Log.entryAdded', ({ entry }) => this.#console(`log ${entry.level}: ${logText(entry)}`));
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile: true });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await this.send('Page.enable');
    await this.send('Runtime.enable');
    await this.send('Log.enable');
  }

  #console(text) {
    this.consoleLines.push(text);
    for (const callback of this.#consoleCallbacks) callback(text);
  }

  // Runs `start` and resolves once the page has fired its load event.
  async #untilLoaded(start, timeoutMs = CALL_TIMEOUT_MS) {
    let onLoad;
    const loaded = new Promise((resolve) => this.#events.once('Page.loadEventFired', (onLoad = resolve)));
    const timeout = sleep(timeoutMs, 'timeout', { ref: false });
    try {
      await start();
      if (await Promise.race([loaded, timeout]) === 'timeout') {
        throw new Error(`Page.loadEventFired: not within ${timeoutMs} ms`);
      }
    } finally {
      this.#events.off('Page.loadEventFired', onLoad);
    }
  }

  async #setWindowState(windowState) {
    const { windowId } = await this.send('Browser.getWindowForTarget');
    await this.send('Browser.setWindowBounds', { windowId, bounds: { windowState } }, { session: false });
  }

  async #touchEvent(type, touchPoints) {
    await this.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
}

// The browser's process and its first page.
export class Browser extends Page {
  profileDir;

  #child;
  #pipe;
  #nextId = 1;
  #calls = new Map(); // id → { method, resolve, reject, timer }
  #sessions = new Map(); // session id → the page's event emitter
  #browserEvents = new EventEmitter(); // the events of the browser's own session
  #stderrTail = '';
  #exit = null; // { code, signal } once the process has ended
  #exited; // resolves once the process has ended
  #markExited;
  #closing;
  #viewport;
  #cleanUpAtExit = () => this.#killAndRemoveProfile();

  static async launch({ width = 390, height = 844, deviceScaleFactor = 3, extraArgs = [],
    executable = DEFAULT_EXECUTABLE } = {}) {
    const browser = new Browser();
    try {
      browser.#viewport = { width, height, deviceScaleFactor };
      browser.#spawn(executable, extraArgs);
      await browser.open(browser.#viewport);
    } catch (e) {
      await browser.close();
      throw e;
    }
    return browser;
  }

  // Another page in the same profile (so the same origin's storage), in a window of its own,
  // with the first page's screen unless told otherwise. Browser.close closes it too.
  async newPage(viewport = {}) {
    const page = new Page(this);
    await page.open({ ...this.#viewport, ...viewport, newWindow: true });
    return page;
  }

  // Sends one protocol message (to `sessionId`'s page, or to the browser without one) and
  // resolves with its result.
  call(method, params, sessionId, timeoutMs) {
    if (this.#exit) return Promise.reject(this.#exitError(method));
    const id = this.#nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.#calls.delete(id);
        reject(new Error(`${method}: no reply within ${timeoutMs} ms`));
      }, timeoutMs);
      this.#calls.set(id, { method, resolve, reject, timer });
      this.#pipe.write(message);
    });
  }

  // Where the events of a page's session go (Page.open).
  attachSession(sessionId, events) {
    this.#sessions.set(sessionId, events);
  }

  // callback(params) for each protocol event of the browser itself, outside any page.
  onBrowserEvent(method, callback) {
    this.#browserEvents.on(method, callback);
  }

  // Attaches to every service worker from the moment it starts: each waits until
  // onWorker({ url, send, on }) has resolved (say, once its network is throttled like the
  // page's), then runs. Other new targets run at once.
  async watchServiceWorkers(onWorker) {
    this.onBrowserEvent('Target.attachedToTarget', async ({ sessionId, targetInfo, waitingForDebugger }) => {
      const events = new EventEmitter();
      this.attachSession(sessionId, events);
      const worker = {
        url: targetInfo.url,
        send: (method, params = {}) => this.call(method, params, sessionId, CALL_TIMEOUT_MS),
        on: (method, callback) => events.on(method, callback),
      };
      if (targetInfo.type === 'service_worker') await onWorker(worker).catch(() => {});
      if (waitingForDebugger) await worker.send('Runtime.runIfWaitingForDebugger').catch(() => {});
    });
    await this.call('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: true, flatten: true },
      undefined, CALL_TIMEOUT_MS);
  }

  async close() {
    this.#closing ??= this.#shutDown();
    return this.#closing;
  }

  #spawn(executable, extraArgs) {
    this.profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'depth-run-chromium-'));
    const args = [...ALWAYS_FLAGS, `--user-data-dir=${this.profileDir}`, '--remote-debugging-pipe'];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    args.push(...extraArgs);
    this.#child = spawn(executable, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    this.#exited = new Promise((resolve) => { this.#markExited = resolve; });
    this.#child.once('error', (e) => this.#onExit({ error: e.message }));
    this.#child.once('exit', async (code, signal) => {
      await this.#stderrEnded(STDERR_WAIT_MS);
      this.#onExit({ code, signal });
    });
    this.#child.stderr.on('data', (chunk) => {
      this.#stderrTail = (this.#stderrTail + chunk).slice(-STDERR_TAIL_BYTES);
    });
    this.#pipe = new Pipe(this.#child.stdio[3], this.#child.stdio[4]);
    this.#pipe.on('message', (message) => this.#dispatch(message));
    process.once('exit', this.#cleanUpAtExit);
  }

  #dispatch(message) {
    if (message.id !== undefined) {
      const call = this.#calls.get(message.id);
      if (!call) return; // already timed out
      this.#calls.delete(message.id);
      clearTimeout(call.timer);
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
    } else if (message.sessionId) {
      this.#sessions.get(message.sessionId)?.emit(message.method, message.params);
    } else if (message.method) {
      this.#browserEvents.emit(message.method, message.params);
    }
  }

  // The browser's helper processes may hold its stderr open after it has gone, so the
  // wait for its last words is short.
  async #stderrEnded(timeoutMs) {
    const stderr = this.#child.stderr;
    if (stderr.readableEnded) return;
    await Promise.race([new Promise((resolve) => stderr.once('end', resolve)), sleep(timeoutMs)]);
  }

  #onExit(exit) {
    if (this.#exit) return;
    this.#exit = exit;
    this.#markExited();
    for (const [id, call] of this.#calls) {
      clearTimeout(call.timer);
      call.reject(this.#exitError(call.method));
      this.#calls.delete(id);
    }
  }

  #exitError(method) {
    const { code, signal, error } = this.#exit;
    const how = error ?? (signal ? `killed by ${signal}` : `exited with code ${code}`);
    const tail = this.#stderrTail.trim();
    return new Error(`${method}: chromium ${how}${tail ? `; its last output:\n${tail}` : ''}`);
  }

  async #shutDown() {
    if (this.#child && !this.#exit) {
      this.send('Browser.close', {}, { session: false }).catch(() => {});
      const exitedInTime = await Promise.race([
        this.#exited.then(() => true), sleep(EXIT_GRACE_MS, false, { ref: false })]);
      if (!exitedInTime) {
        this.#child.kill('SIGKILL');
        await this.#exited;
      }
    }
    this.#killAndRemoveProfile();
    process.off('exit', this.#cleanUpAtExit);
  }

  // Also run at process exit, so an aborted run leaves no browser or profile behind.
  #killAndRemoveProfile() {
    if (this.#child && !this.#exit) this.#child.kill('SIGKILL');
    if (this.profileDir) fs.rmSync(this.profileDir, { recursive: true, force: true, maxRetries: 3 });
  }
}

function asPoint(p) {
  return Array.isArray(p) ? p : [p.x, p.y];
}

// A console argument as text: primitives by value, anything else by its description.
function describe(arg) {
  if ('value' in arg) return typeof arg.value === 'string' ? arg.value : JSON.stringify(arg.value);
  if (arg.unserializableValue) return arg.unserializableValue;
  return arg.description ?? arg.type;
}

function exceptionText(details) {
  return details.exception?.description ?? details.text;
}

function logText(entry) {
  return entry.url ? `${entry.text} (${entry.url})` : entry.text;
}
