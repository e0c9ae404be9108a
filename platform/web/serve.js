// A plain static file server for the built page: no compression, no caching rules,
// only the types the browser needs (WebAssembly must come as application/wasm).
//   node serve.js FOLDER [--port N] [--host H]
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ttf': 'font/ttf',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

function serve(root, port, host) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let file = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (file.endsWith('/')) file += 'index.html';
    const full = path.join(root, path.normalize(file));
    if (!full.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(full, (err, stat) => {
      if (err || !stat.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end(`not found: ${file}\n`);
        return;
      }
      const modified = stat.mtime.toUTCString();
      if (req.headers['if-modified-since'] === modified) {
        res.writeHead(304).end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(full)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Last-Modified': modified,
      });
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(full).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args.splice(i, 2)[1] : fallback;
  };
  const port = Number(option('--port', '8000'));
  const host = option('--host', '127.0.0.1');
  const root = args[0];
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('usage: node serve.js FOLDER [--port N] [--host H]  (FOLDER holds index.html)');
    process.exit(2);
  }
  serve(root, port, host).then((server) => {
    const { port: bound } = server.address();
    console.log(`Tidewell Pop is served on http://${host}:${bound}/ (Ctrl+C stops it)`);
  }, (e) => {
    console.error(`cannot serve on ${host}:${port}: ${e.message}`);
    process.exit(1);
  });
}
