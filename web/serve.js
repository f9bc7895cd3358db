// A static server for the page, on 127.0.0.1 only: node serve.js [PORT]
// (0 or nothing: a free port). Prints the address; serves this folder, each
// file gzipped for a browser that takes it (the WebAssembly shrinks to a third).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const folder = path.dirname(fileURLToPath(import.meta.url));
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.json': 'application/json', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// The compressed bytes of each file as it last was: path → {modified, body}.
const compressed = new Map();

async function gzipped(file) {
  const modified = (await stat(file)).mtimeMs;
  const known = compressed.get(file);
  if (known?.modified === modified) return known.body;
  const body = gzipSync(await readFile(file), { level: 9 });
  compressed.set(file, { modified, body });
  return body;
}

export function serve(port = 0) {
  const server = createServer(async (request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(folder, wanted.endsWith('/') ? `${wanted}index.html` : wanted);
    const type = TYPES[path.extname(file)];
    if (!file.startsWith(folder + path.sep) || type === undefined || file.includes(`${path.sep}node_modules${path.sep}`)) {
      response.writeHead(404).end();
      return;
    }
    try {
      const headers = { 'content-type': type, 'cache-control': 'no-cache', vary: 'accept-encoding' };
      if (/\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
        const body = await gzipped(file);
        response.writeHead(200, { ...headers, 'content-encoding': 'gzip' }).end(body);
      } else {
        response.writeHead(200, headers).end(await readFile(file));
      }
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const server = await serve(Number(process.argv[2] ?? 0));
  console.log(`Sovelo nel browser: http://127.0.0.1:${server.address().port}/`);
}
