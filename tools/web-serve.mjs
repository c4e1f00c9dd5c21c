// Serves a folder over HTTP on 127.0.0.1 only: the web page for a local try
// (make web-serve) and for the browser tests.
//   node tools/web-serve.mjs [DIR] [PORT]
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Resolves to the server once it listens; port 0 picks a free one.
export function serve(directory, port = 0) {
  const root = resolve(directory);
  // Each file compressed once per version, as a server with a cache sends it:
  // compressing the module at every request would count in the page's load.
  const compressed = new Map();
  async function gzipped(file, mtimeMs) {
    const cached = compressed.get(file);
    if (cached && cached.mtimeMs === mtimeMs) return cached.body;
    const body = gzipSync(await readFile(file), { level: 9 });
    compressed.set(file, { mtimeMs, body });
    return body;
  }
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    const type = kTypes[extname(file)];
    if (!file.startsWith(root + '/') || !type || request.method !== 'GET') {
      response.writeHead(404).end();
      return;
    }
    try {
      const { mtimeMs, size } = await stat(file);
      // A version tag, so that the browser asking again (as the service
      // worker does, right after the page's first load) gets "not modified".
      const tag = `"${Math.floor(mtimeMs).toString(36)}-${size.toString(36)}"`;
      const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache', ETag: tag };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
      } else if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        headers['Content-Encoding'] = 'gzip';
        response.writeHead(200, headers).end(await gzipped(file, mtimeMs));
      } else {
        response.writeHead(200, headers).end(await readFile(file));
      }
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const server = await serve(process.argv[2] || 'build/web', Number(process.argv[3] || 8080));
  console.log(`Velmora II: http://127.0.0.1:${server.address().port}/ (Ctrl+C ends)`);
}
