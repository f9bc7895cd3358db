// The page: the project's fields, the verdicts after every valid edit, the
// profile charts, sizing, open and save, the report for printing, undo and
// redo. Every figure comes from the core (core.js); this file only shows.
import { load_core } from './core.js';
import { edit_history, place_of_message, value_at, with_value } from './history.js';
import {
  FIXED_SUPPLY, FUEL_COEFFICIENTS, LAYER_KINDS, LOAD_FIELDS, PRESSURE_CLASS, PROJECT_FIELDS, SECTIONS,
  SEGMENT_COLUMNS, SITE_FLAGS, SITE_NUMBERS, layer_kind, new_segment,
} from './fields.js';
import { page_storage } from './storage.js';
import { watch_for_new_version } from './offline.js';

// The command line's limit: a larger file is no project, and reading it would stall the page.
const MAX_PROJECT_BYTES = 16 * 1024 * 1024;
const $ = (id) => document.getElementById(id);

const core = await load_core();
const fuels = core.fuels();
const storage = new page_storage(say);
const kept = storage.load();
const history = new edit_history(kept?.project ?? await example_project());
if (kept?.unsaved) history.saved = null;
// The fields whose text is not yet a value of the project: path → {text, error}.
let typed = kept?.typed ?? {};
// Those texts as they were with a project another one replaced: an undo brings them back.
const typed_with = new WeakMap();
let file_name = kept?.file_name ?? 'progetto.json';
// The latest project the file format holds, for a save while a field is wrong.
let last_savable = kept?.savable ?? null;
// The report and the charts wait until they are shown or printed.
let charts_drawn = false, report_drawn = false;
// The ids of those sections now in sight; details_timer: their drawing after a pause in the typing.
const in_sight = new Set();
let details_timer = null;

// The example a new project starts from, read by the core like any file.
async function example_project() {
  const text = await (await fetch(new URL('./wasm/example.json', import.meta.url))).text();
  return JSON.parse(core.read_file(text).text);
}

function say(text, alarm = false) {
  const status = $('status');
  status.textContent = text;
  status.className = alarm ? 'alarm' : '';
  status.setAttribute('role', alarm ? 'alert' : 'status');
}

function element(tag, attributes = {}, ...children) {
  const e = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) {
    if (key === 'dataset') Object.assign(e.dataset, value);
    else if (key in e && typeof value !== 'string') e[key] = value;
    else e.setAttribute(key, value);
  }
  e.append(...children.filter((c) => c !== null && c !== undefined));
  return e;
}

let next_id = 0;

// A number shown as the user reads it: decimal comma, no trailing zeros.
function shown(value, scale = 1) {
  if (value === undefined || value === null) return '';
  const v = Number((value * scale).toPrecision(12));
  return String(v).replace('.', ',');
}

// One labelled field; every field says its unit and carries the desktop's help.
function field(described, input) {
  const id = `field_${next_id++}`;
  input.id = id;
  input.title = described.help ?? '';
  input.dataset.label = described.label;
  const help = element('small', { class: 'help' }, described.help ?? '');
  return element('div', { class: 'field' },
    element('label', { for: id }, described.label, described.unit ? element('span', { class: 'unit' }, ` [${described.unit}]`) : null),
    input, help, element('span', { class: 'field_error', 'aria-live': 'polite' }));
}

// places: the keys, under base, whose refusal by the core is this field's.
function number_input(path, described, base = '') {
  return element('input', {
    // A figure that can be negative needs a keyboard with a minus sign: phones' decimal pads lack it.
    type: 'text', inputmode: described.negative ? 'text' : 'decimal', value: shown(value_at(history.project, path), described.scale ?? 1),
    dataset: { path, kind: described.kind ?? 'number', scale: String(described.scale ?? 1), optional: described.optional ? '1' : '',
      places: described.places ? described.places.map((p) => `${base}.${p}`).join(' ') : path },
  });
}

function number_field(described, path = described.path) {
  return field(described, number_input(path, described));
}

function fieldset(legend, ...children) {
  return element('fieldset', {}, element('legend', {}, legend), ...children);
}

function project_sheet() {
  const p = history.project.project;
  const fields = PROJECT_FIELDS.map((f) => field({ ...f, help: `${f.label} del progetto, riportato nella relazione.` },
    element('input', { type: 'text', value: p[f.key] ?? '', dataset: { path: `project.${f.key}`, kind: 'text' } })));
  const notes = field({ label: 'Note', help: 'Note del progetto, riportate nella relazione.' },
    element('textarea', { rows: '3', dataset: { path: 'project.notes', kind: 'text' } }, p.notes ?? ''));
  return fieldset('Progetto', element('div', { class: 'grid' }, ...fields), notes);
}

function appliance() {
  const p = history.project;
  const mode = field({ label: 'Funzionamento', help: 'Funzionamento del camino: in depressione (tiraggio naturale) o in sovrappressione.' },
    element('select', { dataset: { path: 'pressure', kind: 'select' } },
      element('option', { value: 'negative', selected: p.pressure !== 'positive' }, 'In depressione'),
      element('option', { value: 'positive', selected: p.pressure === 'positive' }, 'In sovrappressione')));
  const table = element('table', { class: 'loads' },
    element('thead', {}, element('tr', {}, element('th', {}, 'Apparecchio'), element('th', { scope: 'col' }, 'Carico nominale'),
      element('th', { scope: 'col' }, 'Carico minimo'))));
  const body = element('tbody');
  for (const f of LOAD_FIELDS) {
    const cells = ['nominal', 'lowest'].map((load) => {
      const input = number_input(`${load}.${f.key}`, { ...f, optional: true });
      input.title = f.help;
      input.dataset.label = `${f.label} (carico ${load === 'nominal' ? 'nominale' : 'minimo'})`;
      input.setAttribute('aria-label', input.dataset.label + ` [${f.unit}]`);
      return element('td', {}, input, element('span', { class: 'field_error' }));
    });
    body.append(element('tr', {}, element('th', { scope: 'row', title: f.help }, f.label, element('span', { class: 'unit' }, ` [${f.unit}]`)), ...cells));
  }
  table.append(body);
  return fieldset('Apparecchio', element('div', { class: 'grid' }, mode, number_field(PRESSURE_CLASS)),
    element('div', { class: 'scroll' }, table));
}

function site() {
  const flags = SITE_FLAGS.map((f) => {
    const id = `field_${next_id++}`;
    return element('div', { class: 'flag' },
      element('input', { type: 'checkbox', id, title: f.help, checked: Boolean(value_at(history.project, f.path)), dataset: { path: f.path, kind: 'flag', label: f.label } }),
      element('label', { for: id, title: f.help }, f.label));
  });
  return fieldset('Sito', element('div', { class: 'grid' }, ...SITE_NUMBERS.map((f) => number_field(f))), ...flags);
}

function fuel() {
  const chosen = history.project.fuel;
  const declared = typeof chosen !== 'string';
  const select = element('select', { dataset: { path: 'fuel', kind: 'fuel' } },
    ...fuels.map((f) => element('option', { value: f.key, selected: f.key === chosen }, f.name)),
    declared ? element('option', { value: '', selected: true }, "Coefficienti dell'utente") : null);
  const choice = field({ label: 'Combustibile', help: "Un combustibile della tabella B.1, o coefficienti dati dall'utente." }, select);
  const coefficients = declared ? element('div', { class: 'grid' }, ...FUEL_COEFFICIENTS.map((f) => number_field(f))) : null;
  return fieldset('Combustibile', choice, coefficients);
}

function air_supply() {
  const supply = history.project.air_supply;
  const kind = supply === undefined ? 'none' : 'fixed_pa' in supply ? 'fixed' : 'duct';
  const select = element('select', { dataset: { path: 'air_supply', kind: 'supply' } },
    ...[['none', 'Nessuna resistenza (aria dal locale)'], ['fixed', 'Resistenza data P_B'], ['duct', "Condotto dell'aria"]]
      .map(([value, text]) => element('option', { value, selected: value === kind }, text)));
  const choice = field({ label: 'Aria comburente', help: "Come arriva l'aria comburente: senza resistenza, con una resistenza P_B data, o da un condotto calcolato." }, select);
  const detail = kind === 'fixed' ? number_field(FIXED_SUPPLY) : kind === 'duct' ? segment_table('air_supply.segments', "Condotto dell'aria") : null;
  return fieldset('Aria comburente', choice, detail);
}

function layer_rows(path, segment) {
  const rows = segment.wall.map((layer, i) => {
    const at = `${path}.wall.${i}`;
    const kind = layer_kind(layer);
    const label = `strato ${i + 1}`;
    const select = element('select', { 'aria-label': `Tipo, ${label}`, dataset: { path: at, kind: 'layer_kind' } },
      ...LAYER_KINDS.map((k) => element('option', { value: k.key, selected: k === kind }, k.label)));
    const thickness_key = kind.value_key === null ? 'air_gap_m' : 'thickness_m';
    const thickness = number_input(`${at}.${thickness_key}`, { scale: 1000 });
    thickness.dataset.label = `Spessore [mm], ${label}`;
    thickness.setAttribute('aria-label', thickness.dataset.label);
    let value = '';
    if (kind.value_key !== null) {
      value = number_input(`${at}.${kind.value_key}`, {});
      value.dataset.label = `${kind.value_label}, ${label}`;
      value.setAttribute('aria-label', value.dataset.label);
    }
    const remove = element('button', { type: 'button', class: 'small', dataset: { remove: at } , title: 'Elimina lo strato' }, 'Elimina');
    return element('tr', {}, element('td', { dataset: { head: 'Strato' } }, select),
      element('td', { dataset: { head: 'Spessore [mm]' } }, thickness, element('span', { class: 'field_error' })),
      element('td', { dataset: { head: kind.value_label } }, value, element('span', { class: 'field_error' })),
      element('td', { class: 'remove' }, remove));
  });
  return element('table', { class: 'layers' },
    element('thead', {}, element('tr', {}, ...['Strato', 'Spessore [mm]', 'λ [W/(m·K)] o R [m²·K/W]', ''].map((h) => element('th', {}, h)))),
    element('tbody', {}, ...rows));
}

function segment_table(path, title) {
  const segments = value_at(history.project, path) ?? [];
  const head = element('tr', {}, element('th', {}, 'Tratto'),
    ...SEGMENT_COLUMNS.map((c) => element('th', { scope: 'col', title: c.help }, c.label)), element('th', {}, ''));
  const rows = [];
  segments.forEach((s, i) => {
    const at = `${path}.${i}`;
    const cells = SEGMENT_COLUMNS.map((c) => {
      const input = number_input(`${at}.${c.key}`, c, at);
      if (c.kind === 'size_a') input.value = shown('diameter_m' in s ? s.diameter_m : s.sides_m[0], 1000);
      if (c.kind === 'size_b') input.value = 'sides_m' in s ? shown(s.sides_m[1], 1000) : '';
      if (c.kind === 'zetas') input.value = (s.zetas ?? []).map((z) => shown(z)).join('; ');
      input.dataset.label = `${c.label}, ${title}, tratto ${i + 1}`;
      input.setAttribute('aria-label', input.dataset.label);
      return element('td', { dataset: { head: c.label } }, input, element('span', { class: 'field_error' }));
    });
    const remove = element('button', { type: 'button', class: 'small', dataset: { remove: at }, title: 'Elimina il tratto' }, 'Elimina');
    rows.push(element('tr', { class: 'segment' }, element('th', { scope: 'row' }, element('span', { class: 'card_title' }, `Tratto `), String(i + 1)),
      ...cells, element('td', { class: 'remove' }, remove)));
    const wall = element('details', {}, element('summary', {}, `Parete del tratto ${i + 1} (${s.wall.length} strati)`),
      layer_rows(at, s), element('button', { type: 'button', class: 'small', dataset: { add_layer: `${at}.wall` } }, 'Aggiungi strato'));
    rows.push(element('tr', { class: 'wall_row' }, element('td', {}), element('td', { colspan: String(SEGMENT_COLUMNS.length + 1) }, wall)));
  });
  const table = element('table', { class: 'segments', dataset: { places: path } },
    element('caption', {}, `${title}: tratti dall'apparecchio verso lo sbocco`), element('thead', {}, head), element('tbody', {}, ...rows));
  return element('div', { class: 'section' }, table,
    element('span', { class: 'field_error', dataset: { places: path } }),
    element('button', { type: 'button', dataset: { add_segment: path } }, 'Aggiungi tratto'));
}

// The section's product designation, as on its label; empty: nothing to check.
function designation_field(section) {
  const path = `designation.${section.path}`;
  return field({ label: section.designation, help: `${section.designation} secondo UNI EN 1443 / UNI EN 1856, come sull'etichetta del prodotto: classe di temperatura, di pressione, di resistenza alla condensa (W, D) e alla corrosione, resistenza al fuoco di fuliggine (G, O) con la distanza dai materiali combustibili in mm. Vuota: nessuna verifica.` },
    element('input', { type: 'text', placeholder: 'es. EN 1856-1 T200 P1 W V2-L50040 O(50)',
      value: value_at(history.project, path) ?? '', dataset: { path, kind: 'designation' } }));
}

// focus: the selector of the control to focus after drawing; else the field focused before, if it is still there.
function render_editor(focus = null) {
  const focused = document.activeElement?.dataset?.path;
  const open_walls = [...document.querySelectorAll('#editor details[open] summary')].map((s) => s.textContent);
  const editor = $('editor');
  editor.replaceChildren(project_sheet(), appliance(), site(), fuel(), air_supply(),
    ...SECTIONS.map((s) => fieldset(s.title, designation_field(s), segment_table(s.path, s.title))));
  for (const summary of editor.querySelectorAll('details summary'))
    if (open_walls.includes(summary.textContent)) summary.parentElement.open = true;
  // What was typed and is not yet a value stays in its field.
  for (const [path, entry] of Object.entries(typed)) {
    const input = editor.querySelector(`[data-path="${CSS.escape(path)}"]`);
    if (input) input.value = entry.text;
    else delete typed[path];
  }
  const target = focus ? document.querySelector(focus) : focused ? editor.querySelector(`[data-path="${CSS.escape(focused)}"]`) : null;
  if (target) {
    target.closest('details')?.setAttribute('open', '');
    target.focus();
  }
}

// The project after what the user typed in one input, or the reason it cannot be.
function project_after(input) {
  const { path, kind } = input.dataset;
  const project = history.project;
  const text = input.value;
  const number = (t) => {
    const read = core.typed_number(t, input.dataset.label);
    return 'error' in read ? read : { value: read.value / Number(input.dataset.scale ?? 1) };
  };
  switch (kind) {
  case 'text': return { project: with_value(project, path, text) };
  case 'flag': return { project: with_value(project, path, input.checked) };
  case 'select': return { project: with_value(project, path, input.value) };
  case 'fuel': return { project: with_value(project, path, input.value) };
  case 'designation': {
    const typed = text.trim();
    const p = with_value(project, path, typed === '' ? undefined : typed);
    return { project: Object.keys(p.designation).length === 0 ? with_value(p, 'designation', undefined) : p };
  }
  case 'zetas': {
    const zetas = [];
    for (const t of text.split(';').filter((z) => z.trim() !== '')) {
      const read = number(t);
      if ('error' in read) return read;
      zetas.push(read.value);
    }
    return { project: with_value(project, path, zetas) };
  }
  case 'size_a':
  case 'size_b': {
    const read = number(text);
    if ('error' in read) return read;
    const at = path.split('.').slice(0, -1).join('.');
    const s = structuredClone(value_at(project, at));
    const sides = 'sides_m' in s ? s.sides_m : [s.diameter_m, s.diameter_m];
    delete s.diameter_m;
    delete s.sides_m;
    if (kind === 'size_a') sides[0] = read.value;
    else sides[1] = read.value;
    const circular = kind === 'size_b' ? text.trim() === '' : !('sides_m' in value_at(project, at));
    if (circular) s.diameter_m = sides[0];
    else s.sides_m = sides;
    return { project: with_value(project, at, s) };
  }
  default: {
    if (text.trim() === '' && input.dataset.optional) {
      let p = with_value(project, path, undefined);
      if (path.startsWith('lowest.') && Object.keys(p.lowest).length === 0) p = with_value(p, 'lowest', undefined);
      return { project: p };
    }
    const read = number(text);
    return 'error' in read ? read : { project: with_value(project, path, read.value) };
  }
  }
}

function clear_marks() {
  for (const e of document.querySelectorAll('.invalid')) {
    e.classList.remove('invalid');
    e.removeAttribute('aria-invalid');
  }
  for (const e of document.querySelectorAll('.field_error')) e.textContent = '';
}

function mark(input, message) {
  input.classList.add('invalid');
  input.setAttribute('aria-invalid', 'true');
  const error = input.parentElement.querySelector('.field_error');
  if (error) error.textContent = `⚠ ${message}`;
}

// The fields a core message names by its place in the file; the whole section when no field is its.
function mark_place(message) {
  const place = place_of_message(message);
  if (place === null) return false;
  let marked = false;
  for (const input of document.querySelectorAll('#editor [data-path]')) {
    const places = (input.dataset.places ?? input.dataset.path).split(' ');
    if (places.some((p) => p === place || p.startsWith(place + '.'))) {
      mark(input, message);
      marked = true;
    }
  }
  if (!marked) {
    const holder = document.querySelector(`.field_error[data-places="${CSS.escape(place)}"]`);
    if (holder) holder.textContent = `⚠ ${message}`;
    return holder !== null;
  }
  return true;
}

const fixed = (value) => value.toFixed(1).replace('.', ',').replace(/^-(0,0)$/, '$1');

// The verdict's first words in the toolbar, in sight while a field far down is edited.
function show_mini(headline) {
  const mini = $('mini_verdict');
  mini.textContent = headline.textContent.split(':')[0];
  mini.className = headline.className;
}

function designations_passed(designation) {
  return Object.values(designation).every((verdict) => verdict === null || verdict.passed);
}

function render_verdicts(result) {
  const headline = $('headline');
  const checks = $('checks');
  const warnings = $('warnings');
  if ('error' in result) {
    headline.textContent = `⚠ Calcolo fermo: ${result.error}`;
    headline.className = 'fail';
    show_mini(headline);
    checks.replaceChildren();
    warnings.replaceChildren();
    return;
  }
  headline.textContent = result.passed ? '✔ Verificato: ogni verifica è soddisfatta a entrambi i carichi.'
    : '✘ Non verificato: almeno una verifica non è soddisfatta.';
  headline.className = result.passed ? 'pass' : 'fail';
  show_mini(headline);
  const rows = [];
  for (const [load, name] of [['nominal', 'Nominale'], ['lowest', 'Minimo']]) {
    for (const c of result.results[load].checks) {
      // The core's name of the check, as the report and the window show it.
      rows.push(element('tr', { class: c.ok ? 'pass' : 'fail' },
        element('td', {}, `${name}`, element('br'), element('span', { class: 'check_name' }, c.name)),
        element('td', { class: 'number' }, `${c.left} =`, element('br'), `${fixed(c.left_value)} ${c.unit}`),
        element('td', {}, c.relation === '>=' ? '≥' : '≤'),
        element('td', { class: 'number' }, `${c.right} =`, element('br'), `${fixed(c.right_value)} ${c.unit}`),
        element('td', {}, c.ok ? '✔ soddisfatta' : '✘ NON soddisfatta')));
    }
  }
  for (const [section, name] of [['connector', 'Canale da fumo'], ['chimney', 'Camino']]) {
    const verdict = result.designation?.[section];
    for (const c of verdict?.checks ?? [])
      rows.push(element('tr', { class: c.ok ? 'pass' : 'fail', title: verdict.text },
        element('td', {}, name, element('br'), `Designazione: ${c.name}`),
        element('td', {}, c.declared),
        element('td', {}, '≥'),
        element('td', {}, c.required_value === null || c.check === 'corrosion' ? c.required
          : `${c.required} = ${fixed(c.required_value)} ${c.unit}`, element('br'), `(${c.reason})`),
        element('td', {}, c.ok ? '✔ idonea' : '✘ NON idonea')));
  }
  if (result.designation && !designations_passed(result.designation)) {
    headline.append(element('br'), "✘ Designazione dei prodotti non idonea all'impianto: vedi le righe «Designazione».");
    headline.className = 'fail';
    show_mini(headline);
    $('mini_verdict').textContent += ' · ✘ Designazione';
  }
  checks.replaceChildren(element('thead', {}, element('tr', {},
    ...['Carico, verifica', 'Valore', '', 'Limite', 'Esito'].map((h) => element('th', { scope: 'col' }, h)))),
  element('tbody', {}, ...rows));
  warnings.replaceChildren(...(result.warnings.length ? result.warnings : ['Nessuna avvertenza.']).map((w) => element('li', {}, w)));
}

// The signable document, as the desktop prints it: the core's report in HTML, the charts in their place.
function render_report() {
  report_drawn = true;
  const written = core.report_html(history.project);
  const doc = $('report_document');
  if ('error' in written) {
    doc.replaceChildren(element('p', { class: 'fail' }, `Calcolo fermo: ${written.error}`));
    return;
  }
  doc.innerHTML = written.html;
  const place = doc.querySelector('.charts_place');
  if (place) place.replaceChildren(...chart_figures());
}

function chart_figures() {
  const charts = core.charts(history.project);
  return ('error' in charts ? [] : charts).map((c) => {
    const f = element('figure', { class: 'chart', dataset: { name: c.name } });
    f.innerHTML = c.svg;
    f.append(element('figcaption', {}, c.title));
    return f;
  });
}

function render_charts() {
  charts_drawn = true;
  $('chart_list').replaceChildren(...chart_figures().map((f) => {
    f.tabIndex = 0;
    f.setAttribute('role', 'button');
    f.setAttribute('aria-label', `${f.querySelector('figcaption').textContent}: apri a tutto schermo`);
    return f;
  }));
}

// A chart over the whole screen, drawn wide enough that its smallest text reads at 12 px or more.
function open_chart(figure) {
  const view = $('chart_view');
  const svg = figure.querySelector('svg').cloneNode(true);
  $('chart_view_title').textContent = figure.querySelector('figcaption').textContent;
  $('chart_view_picture').replaceChildren(svg);
  view.showModal();
  const width = svg.viewBox.baseVal?.width || svg.width.baseVal.value;
  const sizes = [...svg.querySelectorAll('[font-size]')].map((e) => parseFloat(e.getAttribute('font-size'))).filter((v) => v > 0);
  const smallest = Math.min(...sizes, 12);
  const room = $('chart_view_picture').clientWidth;
  svg.style.width = `${Math.max(room, Math.ceil((width * 12) / smallest))}px`;
  svg.style.height = 'auto';
}

// Verdicts at once; the report and the charts when they are shown or printed; the storage when the typing pauses.
function calculate() {
  const result = core.verdicts(history.project);
  if (!('error' in result && result.kind === 'input')) last_savable = history.project;
  clear_marks();
  if ('error' in result && result.kind === 'input') mark_place(result.error);
  mark_typed();
  render_verdicts(result);
  charts_drawn = report_drawn = false;
  // In sight while the user types: drawn again when the typing pauses.
  clearTimeout(details_timer);
  if (in_sight.size > 0) details_timer = setTimeout(draw_in_sight, 200);
  $('undo_button').disabled = !history.can_undo();
  $('redo_button').disabled = !history.can_redo();
  keep();
}

function draw_in_sight() {
  if (in_sight.has('charts') && !charts_drawn) render_charts();
  if (in_sight.has('report') && !report_drawn) render_report();
}

function mark_typed() {
  for (const [path, entry] of Object.entries(typed)) {
    const input = document.querySelector(`#editor [data-path="${CSS.escape(path)}"]`);
    if (input) mark(input, entry.error);
  }
}

function unsaved() {
  return history.unsaved() || Object.keys(typed).length > 0;
}

function keep() {
  storage.keep({ project: history.project, savable: last_savable === history.project ? undefined : last_savable, typed, unsaved: unsaved(), file_name });
}

function edited(input) {
  const after = project_after(input);
  const { path } = input.dataset;
  if ('error' in after) {
    typed[path] = { text: input.value, error: after.error };
    input.classList.remove('invalid');
    mark(input, after.error);
    keep();
    return;
  }
  delete typed[path];
  history.apply(after.project, path);
  calculate();
}

// A change of the project's shape: the fields are drawn again, focus goes to focus (a selector).
function changed(project, focus = null) {
  history.apply(project);
  render_editor(focus);
  calculate();
}

const path_selector = (path) => `#editor [data-path="${CSS.escape(path)}"]`;

// After a removal the focus goes to the item now in its place, else the one before, else the add button.
function removed(path) {
  const keys = path.split('.');
  const index = Number(keys.pop());
  const list = keys.join('.');
  const left = value_at(history.project, list)?.length ?? 0;
  const field = list.endsWith('.wall') ? 'thickness_m' : 'length_m';
  const at = Math.min(index, left - 1);
  if (at < 0) return list.endsWith('.wall') ? `[data-add_layer="${list}"]` : `[data-add_segment="${list}"]`;
  const item = value_at(history.project, `${list}.${at}`);
  return path_selector(`${list}.${at}.${field === 'thickness_m' && 'air_gap_m' in item ? 'air_gap_m' : field}`);
}

function on_click(event) {
  const b = event.target.closest('button');
  if (!b) return;
  const p = history.project;
  if (b.dataset.remove) {
    history.apply(with_value(p, b.dataset.remove, undefined));
    render_editor(removed(b.dataset.remove));
    calculate();
  } else if (b.dataset.add_segment) {
    const list = value_at(p, b.dataset.add_segment) ?? [];
    changed(with_value(p, b.dataset.add_segment, [...list, new_segment(list.at(-1))]), path_selector(`${b.dataset.add_segment}.${list.length}.length_m`));
  } else if (b.dataset.add_layer) {
    const wall = value_at(p, b.dataset.add_layer);
    changed(with_value(p, b.dataset.add_layer, [...wall, { thickness_m: 0.01, conductivity_w_mk: 1 }]),
      path_selector(`${b.dataset.add_layer}.${wall.length}.thickness_m`));
  }
}

function on_change(event) {
  const input = event.target;
  const { kind, path } = input.dataset;
  const p = history.project;
  if (kind === 'supply') {
    const supply = { none: undefined, fixed: { fixed_pa: 0 }, duct: { segments: [new_segment()] } }[input.value];
    changed(with_value(p, 'air_supply', supply), '[data-path="air_supply"]');
  } else if (kind === 'layer_kind') {
    const thickness = value_at(p, `${path}.thickness_m`) ?? value_at(p, `${path}.air_gap_m`);
    const layer = { conducting: { thickness_m: thickness, conductivity_w_mk: 1 }, resistance: { thickness_m: thickness, resistance_m2k_w: 0.1 },
      air_gap: { air_gap_m: thickness } }[input.value];
    changed(with_value(p, path, layer), path_selector(path));
  } else if (kind === 'fuel' && input.value !== '') {
    changed(with_value(p, path, input.value), path_selector(path));
  } else if (kind === 'flag' || kind === 'select') {
    edited(input);
    history.close_step();
  } else {
    history.close_step();
  }
}

function undo_or_redo(redo) {
  if (!(redo ? history.redo() : history.undo())) return;
  if (typed_with.has(history.project)) typed = structuredClone(typed_with.get(history.project));
  render_editor();
  calculate();
}

// A question in the page's own dialog; true when the user confirms.
function ask(question, confirm_label) {
  const dialog = $('ask');
  $('ask_text').textContent = question;
  $('ask_yes').textContent = confirm_label;
  dialog.returnValue = '';
  dialog.showModal();
  $('ask_no').focus();
  return new Promise((resolve) => dialog.addEventListener('close', () => resolve(dialog.returnValue === 'yes'), { once: true }));
}

// Puts another project in place of this one, as one step that Annulla takes back.
async function replace_project(project, name, what) {
  if (unsaved() && !await ask(`Il progetto ha modifiche non salvate. ${what} al suo posto? «Annulla» (Ctrl+Z) lo riporterà indietro.`, what)) {
    say('Nulla è cambiato: il progetto resta com\'era.');
    return false;
  }
  typed_with.set(history.project, typed);
  typed_with.set(project, {});
  typed = {};
  history.apply(project);
  history.mark_saved();
  file_name = name;
  render_editor();
  calculate();
  return true;
}

async function open_file(file) {
  const refused = (why) => say(`Impossibile aprire «${file.name}»: ${why}. Il progetto aperto resta com'era.`, true);
  if (file.size > MAX_PROJECT_BYTES) {
    refused(`il file è troppo grande per un progetto (${file.size} byte; al massimo ${MAX_PROJECT_BYTES})`);
    return;
  }
  if (file.size === 0) {
    refused('file vuoto');
    return;
  }
  let text;
  try {
    text = await file.text();
  } catch (e) {
    refused(`il browser non riesce a leggerlo (${e.message})`);
    return;
  }
  const read = core.read_file(text);
  if ('error' in read) {
    refused(read.error);
    return;
  }
  if (await replace_project(JSON.parse(read.text), file.name, `Aprire «${file.name}»`))
    say(`Aperto «${file.name}».`);
}

async function new_project() {
  let project;
  try {
    project = await example_project();
  } catch (e) {
    say(`Impossibile creare un nuovo progetto: l'esempio non si carica (${e.message}). Il progetto aperto resta com'era.`, true);
    return;
  }
  if (await replace_project(project, 'progetto.json', 'Cominciare un nuovo progetto'))
    say('Nuovo progetto: l\'esempio della caldaia a gas.');
}

// The label of the field a place of the file belongs to, for a message.
function field_name(place) {
  for (const input of document.querySelectorAll('#editor [data-path]')) {
    const places = (input.dataset.places ?? input.dataset.path).split(' ');
    if (places.some((p) => p === place || p.startsWith(place + '.') || place.startsWith(p + '.')))
      return input.dataset.label ?? place;
  }
  return place;
}

// The file's text with every field the format cannot hold yet at its last
// value the format held, or left out when it had none: {text, left_out}.
function savable_text() {
  let project = history.project;
  const left_out = [];
  for (;;) {
    const saved = core.file_text(project);
    if (!('error' in saved)) return { text: saved.text, left_out };
    const place = place_of_message(saved.error);
    if (place === null || left_out.some((l) => l.place === place)) return { error: saved.error };
    const before = last_savable === null ? undefined : value_at(last_savable, place);
    if (before === undefined && Array.isArray(value_at(project, place.split('.').slice(0, -1).join('.'))))
      return { error: saved.error };
    left_out.push({ place, error: saved.error });
    project = with_value(project, place, before);
  }
}

function save() {
  const saved = savable_text();
  if ('error' in saved) {
    say(`Impossibile salvare: ${saved.error}`, true);
    return;
  }
  const link = element('a', { href: URL.createObjectURL(new Blob([saved.text], { type: 'application/json' })), download: file_name });
  document.body.append(link);
  link.click();
  link.remove();
  URL.revokeObjectURL(link.href);
  const not_saved = [...saved.left_out.map((l) => `«${field_name(l.place)}» (${l.error})`),
    ...Object.entries(typed).map(([path, entry]) => `«${document.querySelector(path_selector(path))?.dataset.label ?? path}» (${entry.error})`)];
  if (not_saved.length > 0) {
    say(`Salvato «${file_name}», ma non ${not_saved.length === 1 ? 'questo campo, che nel file ha il valore precedente o nessuno' : 'questi campi, che nel file hanno il valore precedente o nessuno'}: ${not_saved.join('; ')}.`, true);
  } else {
    history.mark_saved();
    say(`Salvato «${file_name}».`);
  }
  keep();
}

function size() {
  say('Dimensionamento in corso…');
  const result = core.size(history.project);
  const section = $('sizing');
  section.hidden = false;
  if ('error' in result) {
    $('sizing_summary').textContent = `Impossibile dimensionare: ${result.error}`;
    $('sizing_table').replaceChildren();
    return;
  }
  const rows = [...result.passing, ...result.failing.slice(0, 10)];
  $('sizing_summary').textContent = result.candidates_passing > 0
    ? `${result.candidates_passing} sezioni su ${result.candidates_tried} passano, dalla più piccola.`
    : `Nessuna delle ${result.candidates_tried} sezioni passa: le più vicine.`;
  const margin = (m, key) => (m ? fixed(m[key]) : '');
  const [pressure, draught] = history.project.pressure === 'positive' ? ['P_ZOe−P_ZO', 'P_ZOmin−P_ZOemin'] : ['P_Z−P_Ze', 'P_Zemax−P_Zmax'];
  const head = ['Camino', 'Area [cm²]', `${pressure} nom. [Pa]`, `${pressure} min. [Pa]`, `${draught} [Pa]`, 'T_iob−T_ig [K]', 'Esito', ''];
  $('sizing_table').replaceChildren(element('thead', {}, element('tr', {}, ...head.map((h) => element('th', { scope: 'col' }, h)))),
    element('tbody', {}, ...rows.map((c) => element('tr', { class: c.passes ? 'pass' : 'fail' },
      element('td', {}, c.chimney.name), element('td', { class: 'number' }, fixed(c.chimney.inner_area_m2 * 1e4)),
      element('td', { class: 'number' }, margin(c.margins?.nominal, 'pressure_pa')),
      element('td', { class: 'number' }, margin(c.margins?.lowest, 'pressure_pa')),
      element('td', { class: 'number' }, c.margins ? fixed(Math.min(c.margins.nominal.max_pressure_pa, c.margins.lowest.max_pressure_pa)) : ''),
      element('td', { class: 'number' }, c.margins ? fixed(Math.min(c.margins.nominal.temperature_k, c.margins.lowest.temperature_k)) : ''),
      element('td', {}, c.passes ? '✔ passa' : `✘ ${c.what_fails ?? c.calculation_error}`),
      element('td', {}, element('button', { type: 'button', class: 'small', dataset: { row: String(c.chimney.row), connector: String(c.connector?.row ?? 0), name: c.chimney.name } }, 'Usa'))))));
  say('');
  $('sizing_table').querySelector('button')?.focus();
}


function use_row(button) {
  const used = core.use_sections(history.project, Number(button.dataset.row), Number(button.dataset.connector));
  if ('error' in used) {
    say(`Impossibile usare la sezione: ${used.error}`, true);
    return;
  }
  $('sizing').hidden = true;
  // Back to the chimney, where the section went.
  changed(used.project, path_selector('chimney.0.size_a'));
  say(`Sezione «${button.dataset.name}» usata per il camino.`);
}

function on_key(event) {
  if (!(event.ctrlKey || event.metaKey)) return;
  const key = event.key.toLowerCase();
  const action = { z: () => undo_or_redo(event.shiftKey), y: () => undo_or_redo(true), s: save, o: () => $('open_file').click() }[key];
  if (action) {
    event.preventDefault();
    action();
  }
}

// Printed from the button or the browser's menu: the document of the project as it stands.
function before_print() {
  if (!report_drawn) render_report();
}

const editor = $('editor');
editor.addEventListener('input', (e) => { if (e.target.dataset.kind !== 'flag' && !e.target.matches('select')) edited(e.target); });
editor.addEventListener('change', on_change);
editor.addEventListener('click', on_click);
editor.addEventListener('submit', (e) => e.preventDefault());
document.addEventListener('keydown', on_key);
$('new_button').addEventListener('click', new_project);
$('open_button').addEventListener('click', () => $('open_file').click());
$('open_file').addEventListener('change', async (e) => {
  const file = e.target.files[0];
  e.target.value = '';
  if (file) await open_file(file);
});
$('save_button').addEventListener('click', save);
$('undo_button').addEventListener('click', () => undo_or_redo(false));
$('redo_button').addEventListener('click', () => undo_or_redo(true));
$('size_button').addEventListener('click', size);
$('sizing_table').addEventListener('click', (e) => { if (e.target.dataset.row) use_row(e.target); });
$('print_button').addEventListener('click', () => window.print());
$('chart_list').addEventListener('click', (e) => { const f = e.target.closest('figure'); if (f) open_chart(f); });
$('chart_list').addEventListener('keydown', (e) => {
  if ((e.key === 'Enter' || e.key === ' ') && e.target.matches('figure')) {
    e.preventDefault();
    open_chart(e.target);
  }
});
window.addEventListener('beforeprint', before_print);
matchMedia('print').addEventListener('change', (e) => { if (e.matches) before_print(); });
const drawn_when_seen = new IntersectionObserver((seen) => {
  for (const s of seen) {
    if (s.isIntersecting) in_sight.add(s.target.id);
    else in_sight.delete(s.target.id);
  }
  draw_in_sight();
});
drawn_when_seen.observe($('charts'));
drawn_when_seen.observe($('report'));
// Nothing typed is lost when the tab is put away or closed.
addEventListener('pagehide', () => storage.flush());
document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') storage.flush(); });

render_editor();
calculate();
if (kept && (Object.keys(typed).length > 0 || document.querySelector('#editor .invalid')))
  say('Ripreso il progetto della visita precedente: i campi segnati sono da correggere.', true);
storage.ask_persistence();
watch_for_new_version(say);
document.body.dataset.ready = 'true';
