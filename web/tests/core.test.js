// The core compiled to WebAssembly gives what the desktop's command line
// gives for the same files: the same core, compiled twice.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { assert_same, cli_json, examples_dir, node_core } from './helpers.js';

const core = await node_core();
const examples = readdirSync(examples_dir).filter((f) => f.endsWith('.json')).map((f) => path.join(examples_dir, f));
const project_of = (file) => JSON.parse(readFileSync(file, 'utf8'));

// A small deterministic generator: the same plants on every run.
function random_source(seed) {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

// An example with other lengths, rises, sizes, loads and site: plants that
// pass and plants that fail.
function random_plant(random) {
  const p = structuredClone(project_of(examples[Math.floor(random() * examples.length)]));
  const between = (low, high) => low + (high - low) * random();
  p.site.altitude_m = Math.round(between(0, 1500));
  p.nominal.heat_output_kw = Math.round(between(8, 60) * 10) / 10;
  p.nominal.flue_gas_temperature_c = Math.round(between(70, 250));
  for (const s of [...p.connector, ...p.chimney]) {
    s.length_m = Math.round(between(0.5, 12) * 100) / 100;
    s.height_m = Math.round(s.length_m * between(0, 1) * 100) / 100;
    if ('diameter_m' in s) s.diameter_m = Math.round(between(0.08, 0.25) * 1000) / 1000;
  }
  return p;
}

test('the examples verify as on the command line', () => {
  for (const file of examples) {
    const result = core.verify(project_of(file));
    const expected = cli_json(['--json'], file);
    assert_same(result, expected, path.basename(file));
    const checks = (load) => ({ checks: expected.results[load].checks });
    assert_same(core.verdicts(project_of(file)), {
      passed: expected.passed, results: { nominal: checks('nominal'), lowest: checks('lowest') },
      designation: expected.designation, warnings: expected.warnings,
    }, `${path.basename(file)} verdicts`);
  }
});

test('a project with product designations verifies and sizes as on the command line', () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'sovelo-web-'));
  try {
    // A dry connector that bears soot fire; a chimney without soot-fire resistance for pellets.
    const plant = project_of(examples.find((f) => f.endsWith('pellet_stove_outdoor.json')));
    plant.designation = { connector: 'T250 P1 D V3 G(20)', chimney: 'T400 P1 W V3 O(50)' };
    const file = path.join(folder, 'designations.json');
    writeFileSync(file, JSON.stringify(plant));
    const expected = cli_json(['--json'], file);
    assert_same(core.verify(plant), expected, 'verify');
    assert.equal(expected.designation.connector.passed, true);
    assert.equal(expected.designation.chimney.passed, false);
    assert.deepEqual(expected.designation.chimney.checks.filter((c) => !c.ok).map((c) => c.check), ['soot_fire']);
    assert.deepEqual(core.verdicts(plant).designation, core.verify(plant).designation);
    const sizing = core.size(plant);
    assert_same(sizing, cli_json(['--size', '--json'], file), 'size');
    assert.deepEqual(sizing.designation_kept, plant.designation);
  } finally {
    rmSync(folder, { recursive: true });
  }
});

test('twenty random plants verify as on the command line', () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'sovelo-web-'));
  try {
    const random = random_source(13384);
    const verdicts = new Set();
    for (let i = 0; i < 20; ++i) {
      const file = path.join(folder, `plant_${i}.json`);
      const plant = random_plant(random);
      writeFileSync(file, JSON.stringify(plant));
      const result = core.verify(plant);
      assert_same(result, cli_json(['--json'], file), `plant_${i}`);
      verdicts.add(result.passed);
    }
    // Both verdicts among them, or the comparison proves little.
    assert.deepEqual([...verdicts].sort(), [false, true]);
  } finally {
    rmSync(folder, { recursive: true });
  }
});

test('sizing over the default flue archive gives the command line table', () => {
  const file = examples[0];
  assert_same(core.size(project_of(file)), cli_json(['--size', '--json'], file), 'size');
});

test('a row used puts the archive section in every chimney segment', () => {
  const project = project_of(examples[0]);
  const sizing = core.size(project);
  const row = sizing.passing[0].chimney;
  const used = core.use_sections(project, row.row, 0).project;
  assert.equal(used.chimney.length, project.chimney.length);
  for (const [i, s] of used.chimney.entries()) {
    assert.equal(s.length_m, project.chimney[i].length_m);
    const area = 'diameter_m' in s ? (Math.PI * s.diameter_m ** 2) / 4 : s.sides_m[0] * s.sides_m[1];
    assert.ok(Math.abs(area - row.inner_area_m2) < 1e-9, `${area} ${row.inner_area_m2}`);
  }
  assert.deepEqual(used.connector, JSON.parse(core.file_text(project).text).connector);
});

test('the four profile charts come as SVG pictures with their titles', () => {
  const charts = core.charts(project_of(examples[0]));
  assert.deepEqual(charts.map((c) => c.name), [
    'pressure_profile_nominal', 'temperature_profile_nominal', 'pressure_profile_lowest', 'temperature_profile_lowest',
  ]);
  for (const c of charts) {
    assert.match(c.svg, /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg" width="\d+" height="\d+"/);
    assert.ok(c.title.length > 0);
    assert.ok(c.svg.includes(`<title>${c.title}</title>`));
    assert.ok((c.svg.match(/<polyline /g) ?? []).length > 10, c.name);
    assert.ok((c.svg.match(/<text /g) ?? []).length > 5, c.name);
  }
});

test('a project that cannot be used is refused with the reason and its place', () => {
  const cases = [
    ['{"format": ', /^JSON non valido alla riga 1, colonna 11/],
    [JSON.stringify({ ...project_of(examples[0]), format: 'altro' }), /^format: .*non è un progetto EN 13384-1/],
    [JSON.stringify({ ...project_of(examples[0]), chimney: [{ ...project_of(examples[0]).chimney[0], length_m: -1 }] }),
      /^chimney\[0\]\.length_m: /],
  ];
  for (const [text, message] of cases) {
    const result = core.read_file(text);
    assert.equal(result.kind, 'input');
    assert.match(result.error, message);
  }
});

test('typed figures take a decimal comma; other text is refused by the field name', () => {
  assert.deepEqual(core.typed_number(' 9,5 ', 'Altezza'), { value: 9.5 });
  assert.deepEqual(core.typed_number('1.25e1', 'Altezza'), { value: 12.5 });
  assert.deepEqual(core.typed_number(' 9,5 m ', 'Altezza'), { error: '«Altezza»: «9,5 m» non è un numero', kind: 'input' });
});

test('the fuels are the core table, by key and Italian name', () => {
  const fuels = core.fuels();
  assert.ok(fuels.some((f) => f.key === 'natural_gas' && f.name === 'gas naturale H, rete tipica'));
  assert.equal(new Set(fuels.map((f) => f.key)).size, fuels.length);
});
