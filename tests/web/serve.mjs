// A static server for the built page on localhost, with the types a browser wants (application/wasm for
// streaming compilation) and no caching, so every run is a cold first visit unless the service worker
// answers. Prints its address and serves until killed.   node serve.mjs FOLDER [PORT] [HOST]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const root = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 0);
const host = process.argv[4] || '127.0.0.1';
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png',
  '.txt': 'text/plain', '.data': 'application/octet-stream', '.ttf': 'font/ttf', '.ttc': 'font/collection' };

const server = http.createServer((req, res) => {
  let file = path.join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname));
  if (!file.startsWith(root)) return res.writeHead(403).end();
  if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
  fs.readFile(file, (err, body) => {
    if (err) return res.writeHead(404).end();
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache' });
    res.end(body);
  });
});
server.listen(port, host, () => console.log(`http://${host}:${server.address().port}/`));
