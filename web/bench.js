// The browser edition's speed and size: node bench.js (after scripts/build-web).
// Targets: the whole first download at most 300 KB compressed; the first
// verdict within 0.5 s of a fresh load, and within 1.5 s from the offline copy
// with the processor slowed 4 times; a typed figure to its verdict at most 5 ms.
import { chromium } from 'playwright-core';
import { serve } from './serve.js';

const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
// From the navigation's start to the verdicts drawn.
const opened = (page) => page.waitForSelector('body[data-ready="true"]').then(() => page.evaluate(() => performance.now()));

const server = await serve(0);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  const fresh = [];
  const cached = [];
  let page;
  let downloaded = 0;
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext();
    page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    await page.goto(address);
    fresh.push(await opened(page));
    // Every file of the version, the offline copy included, is the first visit's download.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(300);
    downloaded = bytes;
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await page.reload();
    cached.push(await opened(page));
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  }
  console.log(`First download, compressed: ${(downloaded / 1e3).toFixed(0)} KB (target ≤ 300 KB)`);
  console.log(`Fresh load to its first verdict: ${median(fresh).toFixed(0)} ms (median of 5; target ≤ 500 ms)`);
  console.log(`From the offline copy, processor 4× slower: ${median(cached).toFixed(0)} ms (median of 5; target ≤ 1500 ms)`);
  const edits = await page.evaluate(() => {
    const input = document.querySelector('[data-path="chimney.0.height_m"]');
    const times = [];
    for (let i = 0; i < 50; ++i) {
      input.value = String(4 + (i % 5));
      const start = performance.now();
      input.dispatchEvent(new Event('input', { bubbles: true }));
      times.push(performance.now() - start);
    }
    return times;
  });
  console.log(`A typed figure to its verdict: ${median(edits).toFixed(2)} ms (median of 50; target ≤ 5 ms)`);
} finally {
  await browser.close();
  server.close();
}
