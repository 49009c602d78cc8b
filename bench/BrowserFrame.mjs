// The game's own work per frame in a phone-sized headless Chromium, with the bot playing:
// Chromium's script time (the WebAssembly frame and the WebGL calls it makes) over a span of
// animation frames. Printed, never asserted.
//
//   ./dev web --build-only && node bench/BrowserFrame.mjs build/web/site [SECONDS]
import { Browser } from '../tests/web/Browser.mjs';
import { serve } from '../web/serve.mjs';

const site = process.argv[2] ?? 'build/web/site';
const seconds = Number(process.argv[3] ?? 10);

const server = await serve(site);
const browser = await Browser.launch({ width: 390, height: 844, deviceScaleFactor: 3 });
try {
  await browser.send('Performance.enable', {});
  await browser.goto(`http://127.0.0.1:${server.address().port}/?trace&autoplay&seed=3`);
  await browser.waitForConsole('"phase":"PLAY"', { timeoutMs: 30000 });
  // One game frame runs per animation frame; count them from now on.
  await browser.evaluate(`window.benchFrames = 0;
    (function count() { window.benchFrames++; requestAnimationFrame(count); })(); true`);
  const metric = async (name) =>
    (await browser.send('Performance.getMetrics', {})).metrics.find((m) => m.name === name).value;
  const scriptBefore = await metric('ScriptDuration');
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const script = (await metric('ScriptDuration')) - scriptBefore;
  const frames = await browser.evaluate('window.benchFrames');
  const heap = await metric('JSHeapUsedSize');
  console.log(`${frames} frames in ${seconds} s (${(frames / seconds).toFixed(1)} per second)`);
  console.log(`script time ${(script * 1000 / frames).toFixed(2)} ms per frame`);
  console.log(`JavaScript heap ${(heap / 1e6).toFixed(1)} MB`);
} finally {
  await browser.close();
  server.close();
}
