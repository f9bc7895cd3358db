// The page in headless Chromium, served on 127.0.0.1: a figure typed with a
// decimal comma changes the verdicts, a wrong one is marked at its field with
// the core's message, undo and redo, sizing and "Usa", save and reopen, files
// that cannot be read, what was typed kept across a reload and saved, the
// printed document read back from the PDF beside the desktop's, a product
// designation checked beside the verdicts, the page offline after one visit,
// and a phone's page reached by Tab with fingers' targets.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { get } from 'node:http';
import { gunzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from '../serve.js';
import { archive_dir, cli, cli_json, examples_dir, node_core, web_dir } from './helpers.js';

const core = await node_core();
const folder = mkdtempSync(path.join(tmpdir(), 'sovelo-page-'));
const example = JSON.parse(core.read_file(readFileSync(path.join(examples_dir, 'gas_boiler_masonry.json'), 'utf8')).text);
let server, browser, page;

before(async () => {
  server = await serve(0);
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox'] });
  page = await opened_page(browser, server);
});

// A page of a fresh browser profile (no storage, no offline copy), opened and ready.
async function opened_page(on, at, options = {}) {
  const opened = await (await on.newContext({ acceptDownloads: true, ...options })).newPage();
  await opened.goto(`http://127.0.0.1:${at.address().port}/`);
  await opened.waitForSelector('body[data-ready="true"]');
  return opened;
}

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(folder, { recursive: true });
});

const height = '[data-path="chimney.0.height_m"]';
const headline = () => page.textContent('#headline');
const first_check = () => page.textContent('#checks tbody tr:first-child td:nth-child(2)');
// The first check's left side as the page writes it: "P_Z =" then the value.
const p_z_of = (project) => `P_Z =${core.verify(project).results.nominal.checks[0].left_value.toFixed(1).replace('.', ',')} Pa`;

async function type_into(selector, text) {
  await page.click(selector, { clickCount: 3 });
  await page.keyboard.type(text);
}

async function saved_file() {
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+S')]);
  const file = path.join(folder, download.suggestedFilename());
  await download.saveAs(file);
  return readFileSync(file, 'utf8');
}

test('a figure typed with a decimal comma changes the verdicts; undo and redo bring each back', async () => {
  const lower = with_height(example, 4.5);
  assert.equal(await first_check(), p_z_of(example));
  assert.notEqual(p_z_of(lower), p_z_of(example));

  await type_into(height, '4,5');
  assert.equal(await first_check(), p_z_of(lower));
  await page.keyboard.press('Tab');

  await page.keyboard.press('Control+Z');
  assert.equal(await page.inputValue(height), '9');
  assert.equal(await first_check(), p_z_of(example));
  await page.keyboard.press('Control+Y');
  assert.equal(await page.inputValue(height), '4,5');
  assert.equal(await first_check(), p_z_of(lower));
});

test('a wrong figure is marked at its field with the core message and changes nothing', async () => {
  const before_text = await first_check();
  await type_into(height, '4,5 m');
  assert.equal(await page.getAttribute(height, 'aria-invalid'), 'true');
  assert.match(await page.textContent(`td:has(${height}) .field_error`), /«Dislivello \[m\], Camino, tratto 1»: «4,5 m» non è un numero/);
  assert.equal(await first_check(), before_text);

  // Out of range: the core refuses it by its place in the file.
  await type_into(height, '20');
  assert.match(await page.textContent(`td:has(${height}) .field_error`), /chimney\[0\]\.height_m: il dislivello/);
  assert.match(await headline(), /^⚠ Calcolo fermo: chimney\[0\]\.height_m/);
  // Shares that do not add up to 1: every zone field of the segment is marked.
  await type_into(height, '4,5');
  await type_into('[data-path="chimney.0.zones.heated"]', '0,5');
  assert.match(await headline(), /^⚠ Calcolo fermo: chimney\[0\]\.zones: le quote sommano a 0[.,]5 invece di 1/);
  const zones = await page.$$eval('[data-path^="chimney.0.zones."]', (inputs) => inputs.map((i) => i.getAttribute('aria-invalid')));
  assert.deepEqual(zones, ['true', 'true', 'true', 'true']);
  assert.equal(await page.getAttribute('[data-path="chimney.1.zones.heated"]', 'aria-invalid'), null);
  await type_into('[data-path="chimney.0.zones.heated"]', '1');
  await page.keyboard.press('Tab');
  assert.equal(await page.getAttribute(height, 'aria-invalid'), null);
  assert.equal(await first_check(), before_text);
  assert.match(await headline(), core.verify(with_height(example, 4.5)).passed ? /^✔ Verificato/ : /^✘ Non verificato/);
  await page.keyboard.press('Tab');
});

test('sizing offers the archive rows; "Usa" puts one in the chimney, and the saved file has it', async () => {
  await page.click('#size_button');
  await page.waitForSelector('#sizing_table tbody tr');
  const use = page.locator('#sizing_table tbody tr.pass button').first();
  const row = Number(await use.getAttribute('data-row'));
  await use.click();
  assert.match(await page.textContent('#status'), /usata per il camino/);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.path), 'chimney.0.size_a'); // back where the section went

  const expected = core.use_sections(with_height(example, 4.5), row, 0).project;
  assert.equal(await saved_file(), core.file_text(expected).text);
});

test('a project file opens; one that cannot be read changes nothing and says why; the project stays for the next visit', async () => {
  const pellet = path.join(examples_dir, 'pellet_stove_outdoor.json');
  await page.setInputFiles('#open_file', pellet);
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Aperto'));
  const title = JSON.parse(readFileSync(pellet, 'utf8')).project.title;
  assert.equal(await page.inputValue('[data-path="project.title"]'), title);

  const broken = path.join(folder, 'rotto.json');
  writeFileSync(broken, '{"format": "sovelo-en13384", "version": 1,');
  await page.setInputFiles('#open_file', broken);
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Impossibile'));
  assert.match(await page.textContent('#status'), /^Impossibile aprire «rotto\.json»: JSON non valido alla riga 1/);
  assert.equal(await page.inputValue('[data-path="project.title"]'), title);

  // Refused before reading, as the command line refuses them.
  const empty = path.join(folder, 'vuoto.json');
  writeFileSync(empty, '');
  const huge = path.join(folder, 'enorme.json');
  writeFileSync(huge, '');
  truncateSync(huge, 17 * 1024 * 1024);
  for (const [file, why] of [[empty, 'file vuoto'], [huge, 'il file è troppo grande per un progetto (17825792 byte; al massimo 16777216)']]) {
    await page.setInputFiles('#open_file', file);
    await page.waitForFunction((name) => document.getElementById('status').textContent.includes(name), path.basename(file));
    assert.equal(await page.textContent('#status'), `Impossibile aprire «${path.basename(file)}»: ${why}. Il progetto aperto resta com'era.`);
  }
  assert.equal(await page.inputValue('[data-path="project.title"]'), title);

  const saved = await saved_file();
  assert.equal(saved, core.file_text(JSON.parse(core.read_file(readFileSync(pellet, 'utf8')).text)).text);
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  assert.equal(await page.inputValue('[data-path="project.title"]'), title);
});

test('a product designation typed at its section is checked beside the verdicts and saved with the project', async () => {
  const field = '[data-path="designation.chimney"]';
  const pellet = JSON.parse(core.read_file(readFileSync(path.join(examples_dir, 'pellet_stove_outdoor.json'), 'utf8')).text);
  const designed = { ...pellet, designation: { chimney: 'T400 P1 W V3 O(50)' } };
  await type_into(field, designed.designation.chimney);
  assert.match(await headline(), /✘ Designazione dei prodotti non idonea all'impianto: vedi le righe «Designazione»\.$/);
  const rows = await page.$$eval('#checks tbody tr', (trs) => trs.map((tr) => tr.textContent).filter((t) => t.includes('Designazione')));
  const checks = core.verdicts(designed).designation.chimney.checks;
  assert.equal(rows.length, checks.length);
  assert.deepEqual(rows.map((r) => r.endsWith('✘ NON idonea')), checks.map((c) => !c.ok));
  assert.ok(rows.some((r) => r.includes('resistenza al fuoco di fuliggine') && r.endsWith('✘ NON idonea')), rows.join('\n'));
  await page.keyboard.press('Tab');
  assert.equal(await saved_file(), core.file_text(designed).text);

  // A label that cannot be read is kept and fails as a check of its own; the method's verdicts stay.
  await type_into(field, 'T190 P1 W 3 G(50)');
  assert.notEqual(await page.getAttribute(field, 'aria-invalid'), 'true');
  assert.match(await headline(), /✘ Designazione dei prodotti non idonea/);
  const reading = await page.$$eval('#checks tbody tr', (trs) => trs.map((tr) => tr.textContent).filter((t) => t.includes('Designazione: lettura della designazione')));
  assert.equal(reading.length, 1);
  assert.match(reading[0], /classe di temperatura T190 sconosciuta.*✘ NON idonea$/);
  await type_into(field, ' ');
  await page.keyboard.press('Tab');
  assert.doesNotMatch(await headline(), /Designazione/);
  assert.equal(await saved_file(), core.file_text(pellet).text);
});

function with_height(project, h) {
  const p = structuredClone(project);
  p.chimney[0].height_m = h;
  return p;
}

// Every check, of the method and of a product, in both pressure modes: the
// verdict table shows the name the command line's JSON gives, as it is.
test('each check is named as the core names it, in both pressure modes', async () => {
  const plants = [
    { file: 'gas_boiler_masonry.json', designation: { connector: 'T200 N1 W 1 O(20)', chimney: 'T190 N1 W 1 O(50)' } },
    { file: 'pellet_stove_outdoor.json', designation: { chimney: 'EN 1856-1 T400 P1 W V3-L50100 G(50)' } },
  ];
  const kinds = new Set();
  for (const { file, designation } of plants) {
    const copy = path.join(folder, file);
    writeFileSync(copy, JSON.stringify({ ...JSON.parse(readFileSync(path.join(examples_dir, file), 'utf8')), designation }));
    await page.setInputFiles('#open_file', copy);
    // The page asks first when the project in it has changed.
    await page.waitForFunction((name) => document.getElementById('ask').open ||
      document.getElementById('status').textContent === `Aperto «${name}».`, file);
    if (await page.$eval('#ask', (ask) => ask.open)) await page.click('#ask_yes');
    await page.waitForFunction((name) => document.getElementById('status').textContent === `Aperto «${name}».`, file);
    const expected = cli_json(['--json'], copy);
    const checks = [...expected.results.nominal.checks, ...expected.results.lowest.checks,
      ...(expected.designation.connector?.checks ?? []), ...(expected.designation.chimney?.checks ?? [])];
    const shown = await page.$$eval('#checks tbody tr', (rows) => rows.map((tr) =>
      tr.querySelector('.check_name')?.textContent ?? tr.cells[0].textContent.split('Designazione: ')[1]));
    assert.deepEqual(shown, checks.map((c) => c.name));
    for (const c of checks) kinds.add(c.kind);
    // A capital initial is the style's, the text stays the core's.
    assert.equal(await page.$eval('#checks .check_name', (span) => getComputedStyle(span, '::first-letter').textTransform), 'uppercase');
  }
  assert.equal(kinds.size, 11, [...kinds].join(' '));
});

const opened = (p, file) => JSON.parse(core.read_file(readFileSync(file, 'utf8')).text);

test('what was typed comes back after a reload, bad fields marked; "Salva" writes the rest and names them; "Apri" and "Nuovo" ask and are undone', async () => {
  const typed = await opened_page(browser, server);
  const type = async (selector, text) => {
    await typed.click(selector, { clickCount: 3 });
    await typed.keyboard.type(text);
  };
  const label = 'EN 14471 T120 P1 W 1 O(30) I E U0';
  const fields = {
    '[data-path="designation.chimney"]': label,
    '[data-path="chimney.0.zones.heated"]': '9',
    '[data-path="chimney.1.height_m"]': '20', // longer than the segment
    '[data-path="site.altitude_m"]': '250 m', // not yet a figure
  };
  for (const [selector, text] of Object.entries(fields)) await type(selector, text);
  await typed.reload();
  await typed.waitForSelector('body[data-ready="true"]');
  for (const [selector, text] of Object.entries(fields)) assert.equal(await typed.inputValue(selector), text, selector);
  assert.equal(await typed.getAttribute('[data-path="site.altitude_m"]', 'aria-invalid'), 'true');
  assert.match(await typed.textContent('#headline'), /^⚠ Calcolo fermo: chimney\[0\]\.zones/);
  assert.equal(await typed.getAttribute('[data-path="chimney.0.zones.heated"]', 'aria-invalid'), 'true');
  assert.match(await typed.textContent('#status'), /^Ripreso il progetto della visita precedente/);

  // Saved: what the file cannot hold keeps its last value there, and the page names it.
  const [download] = await Promise.all([typed.waitForEvent('download'), typed.click('#save_button')]);
  const file = path.join(folder, 'con_errori.json');
  await download.saveAs(file);
  const saved = opened(null, file);
  assert.equal(saved.chimney[0].zones.heated, example.chimney[0].zones.heated);
  assert.equal(saved.chimney[1].height_m, example.chimney[1].height_m);
  assert.equal(saved.site.altitude_m, example.site.altitude_m);
  const status = await typed.textContent('#status');
  assert.match(status, /^Salvato «progetto\.json», ma non questi campi/);
  for (const name of ['Locale caldaia, Camino, tratto 1', 'Dislivello [m], Camino, tratto 2', 'Altitudine'])
    assert.ok(status.includes(`«${name}`), status);

  // Another project asks first; "Annulla" keeps this one, Ctrl+Z takes the other back.
  const pellet = path.join(examples_dir, 'pellet_stove_outdoor.json');
  const pellet_title = JSON.parse(readFileSync(pellet, 'utf8')).project.title;
  await typed.setInputFiles('#open_file', pellet);
  await typed.waitForSelector('#ask[open]');
  await typed.click('#ask_no');
  assert.equal(await typed.inputValue('[data-path="chimney.1.height_m"]'), '20');
  await typed.setInputFiles('#open_file', pellet);
  await typed.click('#ask_yes');
  await typed.waitForFunction(() => document.getElementById('status').textContent.startsWith('Aperto'));
  assert.equal(await typed.inputValue('[data-path="project.title"]'), pellet_title);
  await typed.click('#new_button'); // an unchanged file: no question
  await typed.waitForFunction(() => document.getElementById('status').textContent.startsWith('Nuovo progetto'));
  assert.equal(await typed.inputValue('[data-path="project.title"]'), example.project.title);
  await typed.keyboard.press('Control+Z');
  assert.equal(await typed.inputValue('[data-path="project.title"]'), pellet_title);
  await typed.keyboard.press('Control+Z');
  for (const [selector, text] of Object.entries(fields)) assert.equal(await typed.inputValue(selector), text, selector);
  await typed.context().close();
});

// The page's print of an example, as pdftotext reads it: its pages, and the rows of its tables as the core writes them.
async function printed(on, example_file) {
  await on.setInputFiles('#open_file', example_file);
  await on.waitForFunction(() => document.getElementById('status').textContent.startsWith('Aperto'));
  const pdf = path.join(folder, `${path.basename(example_file, '.json')}.pdf`);
  await on.emulateMedia({ media: 'print' });
  await on.pdf({ path: pdf, preferCSSPageSize: true });
  await on.emulateMedia({ media: 'screen' });
  return execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' }).split('\f').filter((p) => p.trim() !== '');
}

function desktop_pages(example_file) {
  const pdf = path.join(folder, `${path.basename(example_file, '.json')}-desktop.pdf`);
  try {
    execFileSync(cli, ['en13384', '--pdf', pdf, example_file], { cwd: archive_dir, env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  } catch (e) {
    if (e.status !== 1) throw e; // 1: a check fails, the document is written
  }
  return Number(execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }).match(/Pages:\s+(\d+)/)[1]);
}

test('the printed document: every page framed and numbered, every table row on one line, "Timbro e firma" last, as many pages as the desktop\'s', async () => {
  const printing = await opened_page(browser, server);
  for (const name of ['gas_boiler_masonry.json', 'pellet_stove_outdoor.json']) {
    const file = path.join(examples_dir, name);
    const project = opened(null, file);
    const pages = await printed(printing, file);
    const info = execFileSync('pdfinfo', ['-f', '1', '-l', String(pages.length), path.join(folder, name.replace('.json', '.pdf'))], { encoding: 'utf8' });
    const sizes = [...info.matchAll(/Page +\d+ size: +([\d.]+) x ([\d.]+) pts \(A4\)/g)];
    assert.equal(sizes.length, pages.length, info);
    // Each of the four charts on a landscape page, as the desktop prints them.
    assert.equal(sizes.filter(([, w, h]) => Number(w) > Number(h)).length, 4, info);
    assert.ok(Math.abs(pages.length - desktop_pages(file)) <= 1, `${name}: ${pages.length} pages`);
    pages.forEach((text, i) => {
      const lines = text.split('\n').filter((l) => l.trim() !== '');
      assert.ok(lines[0].trim().startsWith(`${project.project.title} — Committente: ${project.project.client}`), `${name} p. ${i + 1}: ${lines[0]}`);
      assert.match(lines.at(-1), new RegExp(`^Sovelo [0-9.]+ +Calcolo del \\d\\d/\\d\\d/\\d{4} +Pagina ${i + 1} di ${pages.length}$`));
    });
    assert.ok(pages.at(-1).includes('Timbro e firma'), pages.at(-1));
    assert.ok(!pages.slice(0, -1).some((p) => p.includes('Timbro e firma')));
    assert.ok(!pages.join('').includes('Dimensiona'), 'the page\'s controls are not printed');
    // Each row's cells, in order, on one printed line.
    const html = core.report_html(project).html;
    // Blanks aside: pdftotext parts a lowered subscript from its letter.
    const lines = pages.join('\n').split('\n').map((l) => l.replace(/\s+/g, ''));
    const rows = [...html.matchAll(/<tr>(.*?)<\/tr>/g)].map(([, row]) => [...row.matchAll(/<t[hd][^>]*>(.*?)<\/t[hd]>/g)]
      .map(([, cell]) => cell.replace(/<\/?sub>/g, '').replace(/&amp;/g, '&').replace(/&#39;/g, "'").trim()).filter((c) => c !== ''));
    assert.ok(rows.length > 40, `${rows.length} rows`);
    for (const cells of rows) {
      const pattern = new RegExp(cells.map((c) => c.replace(/\s+/g, '').replace(/[.*+?^${}()|[\]\\]/g, '\\$&')).join('.*?'));
      assert.ok(lines.some((l) => pattern.test(l)), `${name}: row not on one line: ${cells.join(' | ')}`);
    }
  }
  await printing.context().close();
});

// A copy of the built site with its server, to stop it and to change its version.
async function site_copy() {
  const copy = path.join(folder, 'site');
  const files = readFileSync(path.join(web_dir, 'wasm', 'site.js'), 'utf8').match(/files: \[(.*)\]/)[1];
  const listed = [...files.matchAll(/'([^']+)'/g)].map(([, f]) => f);
  for (const file of [...listed.filter((f) => f !== './'), 'wasm/site.js', 'serve.js']) {
    mkdirSync(path.dirname(path.join(copy, file)), { recursive: true });
    copyFileSync(path.join(web_dir, file), path.join(copy, file));
  }
  return { copy, server: await (await import(path.join(copy, 'serve.js'))).serve(0) };
}

test('after one visit the page opens, verifies, sizes and prints with the server stopped; a new version replaces the old and the page says so', async () => {
  const { copy, server: own } = await site_copy();
  const port = own.address().port;
  const wasm = await new Promise((resolve, reject) => get({ port: own.address().port, host: '127.0.0.1', path: '/wasm/sovelo.wasm',
    headers: { 'accept-encoding': 'gzip' } }, (response) => {
    const parts = [];
    response.on('data', (d) => parts.push(d)).on('end', () => resolve({ headers: response.headers, body: Buffer.concat(parts) }));
  }).on('error', reject));
  assert.equal(wasm.headers['content-type'], 'application/wasm');
  assert.equal(wasm.headers['content-encoding'], 'gzip');
  assert.deepEqual(gunzipSync(wasm.body), readFileSync(path.join(web_dir, 'wasm', 'sovelo.wasm')));

  const visited = await opened_page(browser, own);
  const controlled = () => visited.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
  });
  await controlled();
  const manifest = await visited.evaluate(async () => (await fetch(document.querySelector('link[rel="manifest"]').href)).json());
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.lang, 'it');
  own.closeAllConnections();
  await new Promise((resolve) => own.close(resolve));

  await visited.reload();
  await visited.waitForSelector('body[data-ready="true"]');
  assert.match(await visited.textContent('#headline'), /^✔ Verificato/);
  await visited.click('#size_button');
  await visited.waitForSelector('#sizing_table tbody tr.pass');
  await visited.click('#new_button');
  await visited.waitForFunction(() => document.getElementById('status').textContent.startsWith('Nuovo progetto'));
  const pdf = path.join(folder, 'offline.pdf');
  await visited.emulateMedia({ media: 'print' });
  await visited.pdf({ path: pdf, preferCSSPageSize: true });
  await visited.emulateMedia({ media: 'screen' });
  assert.match(execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' }), /Timbro e firma/);

  // A new build on the same address: offered, taken, the project kept, the old copy gone.
  const site = path.join(copy, 'wasm', 'site.js');
  writeFileSync(site, readFileSync(site, 'utf8').replace(/version: '([0-9a-f]+)'/, "version: 'new-$1'"));
  writeFileSync(path.join(copy, 'index.html'), readFileSync(path.join(copy, 'index.html'), 'utf8').replace('<body>', '<body data-version="new">'));
  const again = await serve_at(copy, port);
  await type_on(visited, '[data-path="project.title"]', 'Prima dell\'aggiornamento');
  await visited.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  await visited.waitForSelector('#update:not([hidden])');
  await Promise.all([visited.waitForNavigation(), visited.click('#update_button')]);
  await visited.waitForSelector('body[data-ready="true"]');
  assert.equal(await visited.getAttribute('body', 'data-version'), 'new');
  assert.match(await visited.textContent('#status'), /^Sovelo è stato aggiornato/);
  assert.equal(await visited.inputValue('[data-path="project.title"]'), 'Prima dell\'aggiornamento');
  assert.deepEqual(await visited.evaluate(() => caches.keys()), [`sovelo-${readFileSync(site, 'utf8').match(/version: '([^']+)'/)[1]}`]);
  await visited.context().close();
  again.closeAllConnections();
  again.close();
});

async function serve_at(copy, port) {
  return (await import(path.join(copy, 'serve.js'))).serve(port);
}

async function type_on(on, selector, text) {
  await on.click(selector, { clickCount: 3 });
  await on.keyboard.type(text);
}

test('on a phone every control takes a finger, every segment field is reached by Tab in sight, a new segment has the wall above, a chart reads full screen', async () => {
  const phone = await opened_page(browser, server, { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  assert.ok(await phone.evaluate(() => document.scrollingElement.scrollWidth <= innerWidth), 'nothing wider than the screen');
  const small = await phone.$$eval('#editor :is(input, select, button, summary), .toolbar button', (controls) => controls
    .filter((c) => c.offsetParent !== null && !c.closest('details:not([open]) > :not(summary)'))
    .map((c) => ({ label: c.dataset.label ?? c.getAttribute('aria-label') ?? c.textContent, box: c.getBoundingClientRect() }))
    .filter(({ box }) => box.width < 44 || box.height < 44).map(({ label, box }) => `${label}: ${box.width}×${box.height}`));
  assert.deepEqual(small, []);

  // From the chimney's designation, Tab by Tab through its segments.
  const chimney = await phone.$$eval('#editor [data-path^="chimney."]', (inputs) => inputs.filter((i) => !i.closest('details'))
    .map((i) => i.dataset.path));
  assert.ok(chimney.length >= 24, chimney.join(' '));
  await phone.focus('[data-path="designation.chimney"]');
  const reached = new Set();
  for (let i = 0; i < 60 && reached.size < chimney.length; ++i) {
    await phone.keyboard.press('Tab');
    const at = await phone.evaluate(() => {
      const e = document.activeElement;
      const box = e.getBoundingClientRect();
      return { path: e.dataset.path, inside: box.left >= 0 && box.right <= innerWidth && box.top >= 0 && box.bottom <= innerHeight };
    });
    if (chimney.includes(at.path)) {
      assert.ok(at.inside, `${at.path} out of sight`);
      reached.add(at.path);
    }
  }
  assert.deepEqual([...reached].sort(), [...chimney].sort());

  // A new segment goes on with the wall of the one above; the focus stays where the work is.
  const walls = () => phone.$$eval('[data-path^="chimney."][data-path*=".wall."]', (inputs) => inputs.map((i) => [i.dataset.path, i.value]));
  const last = example.chimney.length - 1;
  await phone.click('[data-add_segment="chimney"]');
  assert.equal(await phone.evaluate(() => document.activeElement.dataset.path), `chimney.${last + 1}.length_m`);
  const layers = await walls();
  const of = (i) => layers.filter(([p]) => p.startsWith(`chimney.${i}.`)).map(([p, v]) => [p.replace(/^chimney\.\d+\./, ''), v]);
  assert.ok(of(last).length > 0);
  assert.deepEqual(of(last + 1), of(last));
  await phone.click(`[data-remove="chimney.${last + 1}"]`);
  assert.equal(await phone.evaluate(() => document.activeElement.dataset.path), `chimney.${last}.length_m`);

  await phone.locator('#charts').scrollIntoViewIfNeeded(); // drawn when in sight
  await phone.locator('#chart_list figure').first().tap();
  await phone.waitForSelector('#chart_view[open]');
  const smallest = await phone.$eval('#chart_view_picture svg', (svg) => {
    const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
    return Math.min(...[...svg.querySelectorAll('[font-size]')].map((e) => parseFloat(e.getAttribute('font-size')) * scale));
  });
  assert.ok(smallest >= 12, `${smallest} px`);
  await phone.context().close();
});
