// The page's edit history and its reading of the core's places.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { edit_history, place_of_message, with_value } from '../history.js';

test('keystrokes in one field make one step; another field or a closed step makes the next', () => {
  const h = new edit_history({ a: 0, b: 0 });
  h.apply({ a: 1, b: 0 }, 'a');
  h.apply({ a: 12, b: 0 }, 'a');
  h.apply({ a: 12, b: 5 }, 'b');
  h.close_step();
  h.apply({ a: 12, b: 6 }, 'b');
  assert.ok(h.undo());
  assert.deepEqual(h.project, { a: 12, b: 5 });
  assert.ok(h.undo());
  assert.deepEqual(h.project, { a: 12, b: 0 });
  assert.ok(h.undo());
  assert.deepEqual(h.project, { a: 0, b: 0 });
  assert.equal(h.undo(), false);
  assert.ok(h.redo());
  assert.deepEqual(h.project, { a: 12, b: 0 });
  // An edit after an undo drops what was undone.
  h.apply({ a: 3, b: 0 }, 'a');
  assert.equal(h.can_redo(), false);
});

test('a project changed since it was saved or opened is unsaved until saved, or until undo goes back to it', () => {
  const opened = { a: 0 };
  const h = new edit_history(opened);
  assert.equal(h.unsaved(), false);
  h.apply({ a: 1 }, 'a');
  assert.equal(h.unsaved(), true);
  assert.ok(h.undo());
  assert.equal(h.unsaved(), false);
  assert.ok(h.redo());
  h.mark_saved();
  assert.equal(h.unsaved(), false);
  // Another project in its place is one step: undo brings back the one before, unsaved against the new file.
  h.apply({ b: 2 });
  h.mark_saved();
  assert.ok(h.undo());
  assert.deepEqual(h.project, { a: 1 });
  assert.equal(h.unsaved(), true);
});

test('a value set or removed at a path leaves the original project as it was', () => {
  const project = { chimney: [{ zetas: [1] }, { zetas: [] }], nominal: {} };
  assert.deepEqual(with_value(project, 'chimney.1.zetas', [0.5]).chimney[1].zetas, [0.5]);
  assert.deepEqual(with_value(project, 'chimney.0', undefined).chimney, [{ zetas: [] }]);
  assert.deepEqual(with_value(project, 'lowest.co2_percent', 6).lowest, { co2_percent: 6 });
  assert.deepEqual(project, { chimney: [{ zetas: [1] }, { zetas: [] }], nominal: {} });
});

test('the place of a core message becomes the page\'s path; other messages have none', () => {
  const cases = [
    ['chimney[1].zones: le quote sommano a 0,9 invece di 1', 'chimney.1.zones'],
    ['air_supply.segments[0].wall[2].thickness_m: lo spessore deve essere ...', 'air_supply.segments.0.wall.2.thickness_m'],
    ['nominal.heat_output_kw: manca la potenza utile', 'nominal.heat_output_kw'],
    ['JSON non valido alla riga 1, colonna 3', null],
    ['Divisione per zero: velocità nel camino, tratto 2', null],
  ];
  for (const [message, place] of cases) assert.equal(place_of_message(message), place, message);
});
