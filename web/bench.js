// The browser edition's speed and size: node bench.js (after scripts/build-web).
// The WebAssembly's size; in headless Chromium, opening the page to its first
// verdict, and one typed figure to its verdict (median of 50).
import { statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './serve.js';

const folder = path.dirname(fileURLToPath(import.meta.url));
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];

console.log(`WebAssembly: ${(statSync(path.join(folder, 'wasm', 'sovelo.wasm')).size / 1e6).toFixed(2)} MB`);
const server = await serve(0);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  const openings = [];
  let page;
  for (let i = 0; i < 5; ++i) {
    page = await (await browser.newContext()).newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForSelector('body[data-ready="true"]');
    // From the navigation's start to the verdicts drawn.
    openings.push(await page.evaluate(() => performance.now()));
  }
  console.log(`Page opened to its first verdict: ${median(openings).toFixed(0)} ms (median of 5)`);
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
  console.log(`A typed figure to its verdict: ${median(edits).toFixed(2)} ms (median of 50)`);
} finally {
  await browser.close();
  server.close();
}
