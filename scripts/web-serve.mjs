// Serves the browser build (build/web: page, script, module, packed content) over plain HTTP.
//   node scripts/web-serve.mjs [--host 127.0.0.1] [--port 8080] [--root build/web]
// Only the files at the top of the folder are served (the library cache and the build's objects
// below it are not), compressed for browsers that take gzip, never cached by them (a rebuild shows
// at the next reload). `make web-serve` runs it; the browser test imports startServer.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import url from 'node:url';
import zlib from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
};

const repository = path.resolve(path.dirname(url.fileURLToPath(import.meta.url)), '..');

// Compressed once per file version: the module is megabytes, and a phone reloads often.
function Compressed(cache, file, stat) {
  const known = cache.get(file);
  if (known && known.mtimeMs === stat.mtimeMs && known.size === stat.size) return known.body;
  const body = zlib.gzipSync(fs.readFileSync(file), {level: 6});
  cache.set(file, {mtimeMs: stat.mtimeMs, size: stat.size, body});
  return body;
}

// Resolves {server, url} once listening. Port 0 picks a free one.
export function startServer({root = path.join(repository, 'build', 'web'), host = '127.0.0.1', port = 8080} = {}) {
  const cache = new Map();
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://page').pathname).replace(/^\//, '') || 'index.html';
    const type = kTypes[path.extname(name)];
    const file = path.join(root, name);
    let stat = null;
    if ((request.method === 'GET' || request.method === 'HEAD') && /^[\w.-]+$/.test(name) && type) {
      try {
        stat = fs.statSync(file);
      } catch {
        stat = null;
      }
    }
    if (!stat || !stat.isFile()) {
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found\n');
      return;
    }
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '') && name.endsWith('.png') === false;
    const body = gzip ? Compressed(cache, file, stat) : fs.readFileSync(file);
    const headers = {'Content-Type': type, 'Content-Length': body.length, 'Cache-Control': 'no-cache'};
    if (gzip) headers['Content-Encoding'] = 'gzip';
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const address = server.address();
      const shown = address.family === 'IPv6' ? `[${address.address}]` : address.address;
      resolve({server, url: `http://${shown}:${address.port}/`});
    });
  });
}

function Argument(args, name, fallback) {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
}

if (process.argv[1] && path.resolve(process.argv[1]) === url.fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const root = path.resolve(Argument(args, '--root', path.join(repository, 'build', 'web')));
  if (!fs.existsSync(path.join(root, 'roadblaze.wasm'))) {
    console.error(`web-serve: ${root} has no build yet: run \`make web\` first`);
    process.exit(1);
  }
  const host = Argument(args, '--host', '127.0.0.1');
  const port = Number(Argument(args, '--port', '8080'));
  const {url: address} = await startServer({root, host, port});
  console.log(`web-serve: serving ${root} at ${address} (Ctrl+C stops)`);
  if (host === '0.0.0.0' || host === '::') {
    // Every address of this machine a phone on the same network might reach.
    for (const list of Object.values(os.networkInterfaces()))
      for (const a of list || [])
        if (!a.internal && a.family === 'IPv4') console.log(`web-serve: on this network: http://${a.address}:${port}/`);
  }
}
