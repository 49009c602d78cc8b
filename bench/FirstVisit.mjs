// How long a phone waits for stage select on its first visit and on its next one, in headless
// Chromium as a mid-range phone: 4x CPU throttling, 200 KB/s down and up with 150 ms round
// trips. Printed, never asserted.
//
//   ./dev web --build-only && node bench/FirstVisit.mjs build/web/site
import { Browser } from '../tests/web/Browser.mjs';
import { serve } from '../web/serve.mjs';

const site = process.argv[2] ?? 'build/web/site';
const server = await serve(site);
const browser = await Browser.launch({ width: 412, height: 915, deviceScaleFactor: 2.625 });
const url = `http://127.0.0.1:${server.address().port}/?trace`;
try {
  await browser.send('Network.enable', {});
  await browser.send('Network.emulateNetworkConditions',
    { offline: false, latency: 150, downloadThroughput: 200 * 1024, uploadThroughput: 200 * 1024 });
  await browser.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  let bytes = 0;
  browser.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  for (const visit of ['first visit', 'next visit']) {
    bytes = 0;
    const start = Date.now();
    const stageSelect = browser.waitForConsole('"phase":"STAGE_SELECT"',
      { from: browser.consoleLines.length, timeoutMs: 120000 });
    if (visit === 'first visit') await browser.goto(url); else await browser.reload();
    await stageSelect;
    console.log(`${visit}: stage select after ${((Date.now() - start) / 1000).toFixed(1)} s, ${(bytes / 1024).toFixed(0)} KB over the network`);
  }
} finally {
  await browser.close();
  server.close();
}
