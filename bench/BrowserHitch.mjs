// Every frame's script time in headless Chromium as a mid-range phone (412×915 at 2.625, touch,
// the CPU throttled 4×), with the bot playing levels 1 to 5 from a fresh store: the first tap
// ever and the first start of level 3 open the help (with its save), and every depth, level
// start and clear is in the run. Prints the frames, their median, p99 and max, every frame over
// 16.7 ms with what the game's trace said in and before it (and the time inside the save's copy
// to IndexedDB, Module.persistData, and inside WebGL calls), and the start-up pieces: main()
// (the window, the WebGL context, the loading scene), the WebGL context alone, the frame that
// builds the main scene, and when the first stage-select frame came. Printed, never asserted.
//
// The game's trace lines are kept in the page and never reach console.log: with DevTools
// attached each console line costs the frame that prints it 0.5–2 ms at 4× (--console puts
// them through it again, as a page with ?trace does). The time inside WebGL calls is timed
// apart: headless Chromium draws in software (SwiftShader), and a frame that covers the screen
// waits for it inside those calls; a phone's GPU does not. A frame's script is its time less
// that wait (the GL calls' own cost, 0.1–0.3 ms a frame, is counted in the wait).
//
//   ./dev web --build-only && node bench/BrowserHitch.mjs build/web/site [options]
//     --levels N      play until level N + 1 is reached (default 5)
//     --cpu N         CPU throttling rate (default 4)
//     --seed N        the game's seed (default 3)
//     --budget MS     frames whose script is above this are listed (default 16.7)
//     --scale F       the device pixel ratio (default 2.625; 1 draws a seventh of the pixels)
//     --console 1     the trace through console.log as well, as the page prints it with ?trace
//     --gl 0          do not time the WebGL calls
//     --profile FILE  also record Chromium's CPU profile (a .cpuprofile for DevTools) and print,
//                     for the long frames, the functions that took the most time
//     --json FILE     write the frames and figures as JSON
import fs from 'node:fs';
import { Browser } from '../tests/web/Browser.mjs';
import { serve } from '../web/serve.mjs';

const options = parseOptions(process.argv.slice(2));

// Installed before the page's own scripts: times each main-loop iteration (emscripten's
// Browser.mainLoop.runIter, which runs the game's frame, also when web/pre.js runs one at once),
// the WebGL calls inside it, main() itself and WebGL context creation, and notes which console
// lines came in which frame. The game's trace lines (JSON objects) stay in the page.
const instrument = ({ console: toConsole, gl }) => `(() => {
  const bench = window.__bench = { frames: [], lines: [], contexts: [], main: null, all: [] };
  let frame = null;
  const log = console.log;
  console.log = function (...args) {
    const text = args.map(String).join(' ');
    (frame ? frame.lines : bench.lines).push(text);
    bench.all.push(text);
    if (${toConsole} || !text.startsWith('{')) return log.apply(this, args);
  };
  // Whether a line from the given index on holds the pattern, for the bench to wait on.
  bench.find = (pattern, from) => ({ found: bench.all.slice(from).some((line) => line.includes(pattern)), count: bench.all.length });
  if (${gl}) {
    for (const type of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
      if (!type) continue;
      for (const name of Object.getOwnPropertyNames(type.prototype)) {
        const descriptor = Object.getOwnPropertyDescriptor(type.prototype, name);
        if (typeof descriptor.value !== 'function' || name === 'constructor') continue;
        const call = descriptor.value;
        type.prototype[name] = function () {
          if (!frame) return call.apply(this, arguments);
          const start = performance.now();
          try { return call.apply(this, arguments); } finally { frame.glMs += performance.now() - start; }
        };
      }
    }
  }
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    const start = performance.now();
    const context = getContext.call(this, type, attributes);
    if (type !== '2d') bench.contexts.push({ type, attributes: JSON.stringify(attributes ?? {}), ms: performance.now() - start });
    return context;
  };
  // The frame's index is spelled in the CPU profile's stacks: the frame runs under 16 nested
  // calls of two functions named after the bits of its index, most significant first, so a
  // sample tells which frame it belongs to without matching two clocks.
  function depthrunBenchBit0(n, k, run) { return k ? spell(n, k, run) : run(); }
  function depthrunBenchBit1(n, k, run) { return k ? spell(n, k, run) : run(); }
  function spell(n, k, run) { return ((n >> (k - 1)) & 1 ? depthrunBenchBit1 : depthrunBenchBit0)(n, k - 1, run); }
  function wrapMainLoop(browser) {
    const runIter = browser.mainLoop.runIter;
    browser.mainLoop.runIter = function depthrunBenchFrame(func) {
      frame = { start: performance.now(), lines: [], glMs: 0 };
      try {
        return spell(bench.frames.length, 16, () => runIter.call(this, func));
      } finally {
        frame.ms = performance.now() - frame.start;
        bench.frames.push(frame);
        frame = null;
      }
    };
  }
  function trap(name, onSet) {
    let value;
    Object.defineProperty(window, name, {
      configurable: true,
      get() { return value; },
      set(v) { value = v; if (v) onSet(v); },
    });
  }
  trap('Browser', (browser) => { if (browser.mainLoop && !browser.mainLoop.__timed) { browser.mainLoop.__timed = true; wrapMainLoop(browser); } });
  trap('Module', (module) => {
    if (module.__timed) return;
    module.__timed = true;
    // The save's copy to IndexedDB (web/pre.js): the time spent inside it, per frame.
    let persist;
    Object.defineProperty(module, 'persistData', {
      configurable: true,
      get() { return persist; },
      set(f) {
        persist = function () {
          const start = performance.now();
          try { return f.apply(this, arguments); } finally { if (frame) frame.persistMs = (frame.persistMs ?? 0) + performance.now() - start; }
        };
      },
    });
    const initialized = module.onRuntimeInitialized;
    module.onRuntimeInitialized = function () {
      bench.main = { start: performance.now() };
      if (initialized) initialized.apply(this, arguments);
    };
    module.postRun = [].concat(module.postRun || [], () => { bench.main.ms = performance.now() - bench.main.start; });
  });
})();`;

const server = await serve(options.site);
const browser = await Browser.launch({ width: 412, height: 915, deviceScaleFactor: options.scale });
let profiler = null;
try {
  await browser.send('Emulation.setCPUThrottlingRate', { rate: options.cpu });
  await browser.send('Page.addScriptToEvaluateOnNewDocument', { source: instrument({ console: Boolean(options.console), gl: Boolean(options.gl) }) });
  if (options.profile) {
    await browser.send('Profiler.enable');
    await browser.send('Profiler.setSamplingInterval', { interval: 200 });
    await browser.send('Profiler.start');
    profiler = { pageStart: null };
  }
  const url = `http://127.0.0.1:${server.address().port}/?trace&autoplay&seed=${options.seed}`;
  const started = Date.now();
  await browser.goto(url);
  const target = `"ev":"level","level":${options.levels + 1}`;
  await waitInPage(target, options.levels * 120000);
  // Let the stage select of the next level settle for a moment.
  await new Promise((done) => setTimeout(done, 1000));
  const bench = await browser.evaluate('({ ...window.__bench, all: undefined, find: undefined })');
  const wallSeconds = (Date.now() - started) / 1000;
  let profile = null;
  if (profiler) {
    ({ profile } = await browser.send('Profiler.stop'));
    fs.writeFileSync(options.profile, JSON.stringify(profile));
  }
  report(bench, wallSeconds, profile);
} finally {
  await browser.close();
  server.close();
}

// Waits until a line of the page's (kept in the page: the trace does not reach the console)
// holds `pattern`; a page that threw fails the wait.
async function waitInPage(pattern, timeoutMs) {
  let from = 0;
  await browser.waitFor(async () => {
    const thrown = browser.consoleLines.find((line) => line.startsWith('exception: '));
    if (thrown) throw new Error(`the page threw: ${thrown}`);
    const { found, count } = await browser.evaluate(`window.__bench.find(${JSON.stringify(pattern)}, ${from})`);
    from = count;
    if (!found) await new Promise((done) => setTimeout(done, 250));
    return found;
  }, { timeoutMs, what: `a line with ${pattern}` });
}

function parseOptions(args) {
  const out = { site: 'build/web/site', levels: 5, cpu: 4, seed: 3, budget: 16.7, scale: 2.625, console: 0, gl: 1,
    profile: null, json: null };
  const positional = [];
  for (let i = 0; i < args.length; i++) {
    const arg = args[i];
    if (!arg.startsWith('--')) { positional.push(arg); continue; }
    const key = arg.slice(2);
    if (!(key in out)) throw new Error(`unknown option ${arg}`);
    const value = args[++i];
    out[key] = typeof out[key] === 'number' ? Number(value) : value;
  }
  if (positional[0]) out.site = positional[0];
  return out;
}

// The game's state as its trace has told it so far, and what it said in one frame.
function traceEvents(lines) {
  const events = [];
  for (const line of lines) {
    if (!line.startsWith('{')) continue;
    try { events.push(JSON.parse(line)); } catch { /* not a trace line */ }
  }
  return events;
}

function describeEvent(e) {
  switch (e.ev) {
    case 'phase': return `phase ${e.phase}`;
    case 'level': return `level ${e.level}`;
    case 'depth': return `depth ${e.depth}`;
    case 'window': return `${e.name} ${e.open ? 'opens' : 'closes'}`;
    case 'analytics': return e.name;
    case 'se': return null;
    case 'log': return `log ${e.severity}`;
    default: return e.ev;
  }
}

// A frame's time less its time inside WebGL calls (where the software GPU's wait shows).
function script(frame) {
  return frame.ms - (frame.glMs ?? 0);
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((sorted.length - 1) * p))];
}

function report(bench, wallSeconds, profile) {
  const state = { phase: '-', level: '-', depth: '-' };
  const long = [];
  let mainSceneFrame = null;
  let firstSelect = null;
  bench.frames.forEach((frame, index) => {
    const before = `${state.phase} L${state.level} D${state.depth}`;
    const said = [];
    for (const e of traceEvents(frame.lines)) {
      if (e.ev === 'phase') state.phase = e.phase;
      if (e.ev === 'level') state.level = e.level;
      if (e.ev === 'depth') state.depth = e.depth;
      if (e.ev === 'phase' && e.phase === 'ENTRY' && !mainSceneFrame) mainSceneFrame = frame;
      if (e.ev === 'phase' && e.phase === 'STAGE_SELECT' && !firstSelect) firstSelect = frame;
      const text = describeEvent(e);
      if (text && !said.includes(text)) said.push(text);
    }
    if (script(frame) > options.budget) long.push({ index, frame, before, said });
  });
  // The frames of play: from the first stage select on (the start-up frames are timed apart).
  const from = bench.frames.indexOf(firstSelect);
  const played = bench.frames.slice(from + 1);
  const play = played.map(script).sort((a, b) => a - b);
  const whole = played.map((f) => f.ms).sort((a, b) => a - b);
  const ms = (v) => (v === undefined ? '-' : v.toFixed(1));
  console.log(`CPU ${options.cpu}× slower, levels 1-${options.levels}, seed ${options.seed}: ${bench.frames.length} frames in ${wallSeconds.toFixed(0)} s`);
  console.log('start-up:');
  console.log(`  main()                 ${ms(bench.main?.ms)} ms`);
  for (const c of bench.contexts) console.log(`  WebGL context          ${ms(c.ms)} ms  (${c.type} ${c.attributes})`);
  console.log(`  main scene frame       ${ms(mainSceneFrame?.ms)} ms`);
  console.log(`  first stage select     ${ms(firstSelect?.ms)} ms, its end ${ms(firstSelect && firstSelect.start + firstSelect.ms)} ms after the page started`);
  const over = (list) => list.filter((v) => v > options.budget).length;
  console.log(`frames after the first stage select: ${play.length}`);
  console.log(`  script (less the WebGL calls): median ${ms(percentile(play, 0.5))} ms, ` +
    `p99 ${ms(percentile(play, 0.99))} ms, max ${ms(play[play.length - 1])} ms, ${over(play)} over ${options.budget} ms`);
  console.log(`  whole frame:                   median ${ms(percentile(whole, 0.5))} ms, ` +
    `p99 ${ms(percentile(whole, 0.99))} ms, max ${ms(whole[whole.length - 1])} ms, ${over(whole)} over ${options.budget} ms`);
  console.log(`frames whose script is over ${options.budget} ms: ${long.length} (whole frame, of it in WebGL calls)`);
  for (const { index, frame, before, said } of long) {
    const persist = frame.persistMs !== undefined ? `, the save's copy ${ms(frame.persistMs)} ms` : '';
    console.log(`  #${index} ${ms(script(frame))} ms (${ms(frame.ms)}, GL ${ms(frame.glMs)}${persist})  [${before}]  ${said.join(', ')}`);
  }
  if (profile) printProfile(profile, bench, long);
  if (options.json) {
    fs.writeFileSync(options.json, JSON.stringify({ options, main: bench.main, contexts: bench.contexts, frames: bench.frames.map((f) => ({ ms: f.ms, gl: f.glMs })), long }, null, 1));
  }
}

// The functions that took the most time in main() and in the long frames, by self time, with
// their callers. A sample stands for the time until the next one.
function printProfile(profile, bench, long) {
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
  const name = (n) => (n.callFrame.functionName || `(${n.callFrame.url.split('/').pop() || 'anonymous'})`).slice(0, 90);
  const within = (id, fn) => {
    for (let at = id; at !== undefined; at = parent.get(at)) if (nodes.get(at).callFrame.functionName === fn) return true;
    return false;
  };
  // The frame of a sample, read from the bit functions in its stack (-1 outside a frame).
  const frameIndex = (id) => {
    let n = 0;
    let bits = 0;
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const fn = nodes.get(at).callFrame.functionName;
      if (fn === 'depthrunBenchBit0' || fn === 'depthrunBenchBit1') n |= (fn === 'depthrunBenchBit1' ? 1 : 0) << bits++;
    }
    return bits === 16 ? n : -1;
  };
  let t = profile.startTime;
  // Each sample stands for the time until the next one: under throttling the samples come
  // unevenly, so the functions are weighed by time, not by the number of samples.
  const samples = profile.samples.map((id, i) => {
    t += profile.timeDeltas[i];
    return { id, t, ms: (profile.timeDeltas[i + 1] ?? 0) / 1000, frame: frameIndex(id), inMain: within(id, 'callMain') };
  });
  const windows = [{ what: 'main()', test: (s) => s.inMain }];
  for (const { index, frame } of long.slice(0, 40)) {
    windows.push({ what: `frame #${index} (${frame.ms.toFixed(1)} ms)`, test: (s) => s.frame === index });
  }
  for (const w of windows) {
    const self = new Map();
    const inclusive = new Map();
    let total = 0;
    for (const s of samples.filter(w.test)) {
      const n = nodes.get(s.id);
      const up = parent.has(n.id) ? nodes.get(parent.get(n.id)) : null;
      const up2 = up && parent.has(up.id) ? nodes.get(parent.get(up.id)) : null;
      const key = `${name(n)} < ${up ? name(up) : ''} < ${up2 ? name(up2) : ''}`;
      self.set(key, (self.get(key) ?? 0) + s.ms);
      const seen = new Set();
      for (let at = s.id; at !== undefined; at = parent.get(at)) {
        const fn = name(nodes.get(at));
        if (fn.startsWith('depthrunBench') || fn === 'spell' || fn === 'callMain') break;
        if (!seen.has(fn)) { seen.add(fn); inclusive.set(fn, (inclusive.get(fn) ?? 0) + s.ms); }
      }
      total += s.ms;
    }
    console.log(`${w.what}: ${total.toFixed(1)} ms sampled; by self time:`);
    for (const [key, ms] of [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 10)) {
      console.log(`    ${(100 * ms / Math.max(1e-9, total)).toFixed(0).padStart(3)} %  ${key}`);
    }
    console.log('  by time with callees (the game\'s functions, below the frame):');
    // What every sample of the window is under (the main loop's own calls) says nothing.
    const telling = [...inclusive.entries()].filter(([, ms]) => ms < 0.97 * total);
    for (const [fn, ms] of telling.sort((a, b) => b[1] - a[1]).slice(0, 14)) {
      console.log(`    ${(100 * ms / Math.max(1e-9, total)).toFixed(0).padStart(3)} %  ${fn}`);
    }
  }
}
