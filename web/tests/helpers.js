// What the browser tests share: the paths of the tree, the core loaded in node,
// the desktop command line's answers for the same files.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { load_core } from '../core.js';

export const web_dir = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
export const root_dir = path.dirname(web_dir);
export const examples_dir = path.join(root_dir, 'data', 'examples');
// Resolved here: the command line runs in the archives' folder.
const build_dir = path.resolve(process.env.SOVELO_BUILD ?? path.join(root_dir, 'build'));
export const cli = path.join(build_dir, 'app', 'sovelo-cli');
export const archive_dir = path.join(build_dir, 'archives');

export function node_core() {
  return load_core({ wasmBinary: readFileSync(path.join(web_dir, 'wasm', 'sovelo.wasm')) });
}

// `sovelo-cli en13384 ARGS... FILE` run in the default archives' folder: its
// JSON, whether the checks pass (0) or not (1).
export function cli_json(args, file) {
  let stdout;
  try {
    stdout = execFileSync(cli, ['en13384', ...args, file], { cwd: archive_dir, encoding: 'utf8' });
  } catch (e) {
    if (e.status !== 1) throw e;
    stdout = e.stdout;
  }
  return JSON.parse(stdout);
}

// Two results equal: every key, text and verdict the same; numbers to 1e-9
// relative (gcc's and emscripten's libm may differ in the last bit).
export function assert_same(actual, expected, where = '') {
  if (typeof expected === 'number' && typeof actual === 'number') {
    const scale = Math.max(1, Math.abs(expected));
    if (Math.abs(actual - expected) > 1e-9 * scale)
      throw new Error(`${where}: ${actual} invece di ${expected}`);
    return;
  }
  if (expected === null || typeof expected !== 'object') {
    if (actual !== expected) throw new Error(`${where}: ${JSON.stringify(actual)} invece di ${JSON.stringify(expected)}`);
    return;
  }
  if (actual === null || typeof actual !== 'object' || Array.isArray(actual) !== Array.isArray(expected))
    throw new Error(`${where}: ${JSON.stringify(actual)?.slice(0, 80)} non è come l'atteso`);
  const keys = Object.keys(expected);
  if (JSON.stringify(Object.keys(actual)) !== JSON.stringify(keys))
    throw new Error(`${where}: chiavi ${Object.keys(actual)} invece di ${keys}`);
  for (const key of keys) assert_same(actual[key], expected[key], `${where}/${key}`);
}
