// The page in headless Chromium, served on 127.0.0.1: a figure typed with a
// decimal comma changes the verdicts, a wrong one is marked at its field with
// the core's message, undo and redo, sizing and "Usa", save and reopen, a file
// that cannot be read, the printed report read back from the PDF, a product
// designation checked beside the verdicts.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../serve.js';
import { cli_json, examples_dir, node_core } from './helpers.js';

const core = await node_core();
const folder = mkdtempSync(path.join(tmpdir(), 'sovelo-page-'));
const example = JSON.parse(core.read_file(readFileSync(path.join(examples_dir, 'gas_boiler_masonry.json'), 'utf8')).text);
let server, browser, page;

before(async () => {
  server = await serve(0);
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox'] });
  page = await (await browser.newContext({ acceptDownloads: true })).newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForSelector('body[data-ready="true"]');
});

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

  const saved = await saved_file();
  assert.equal(saved, core.file_text(JSON.parse(core.read_file(readFileSync(pellet, 'utf8')).text)).text);
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  assert.equal(await page.inputValue('[data-path="project.title"]'), title);
});

test('the report prints on A4 pages, its text first, then the four profile charts', async () => {
  const pdf = path.join(folder, 'relazione.pdf');
  await page.emulateMedia({ media: 'print' });
  await page.pdf({ path: pdf, preferCSSPageSize: true });
  await page.emulateMedia({ media: 'screen' });
  const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
  const report = core.verify(JSON.parse(core.read_file(readFileSync(path.join(examples_dir, 'pellet_stove_outdoor.json'), 'utf8')).text)).report;
  assert.ok(text.includes(report[0]) && text.includes(report[1]), text.slice(0, 300));
  assert.ok(!text.includes('Dimensiona'), 'the page\'s controls are not printed');
  const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
  assert.match(info, /Page size:.* pts \(A4\)/);
  const pages = Number(info.match(/Pages:\s+(\d+)/)[1]);
  assert.ok(pages >= 5, `${pages} pages`); // the text, then one page per chart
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
