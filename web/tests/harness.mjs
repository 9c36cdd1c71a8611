// Shared by the browser tests and the budget measurements: a local server for build-web/ and
// Debian's chromium driven by playwright-core (no browser download, no network).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = process.env.GAME_WEB_DIR || path.join(root, 'build-web');

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

// Serves build-web/ on 127.0.0.1. Under /without-NAME/ the same files, less NAME (a file that
// failed to deploy or to download).
export async function serve() {
  const server = http.createServer((req, res) => {
    let url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let missing = '';
    const m = /^\/without-([^/]+)(\/.*)$/.exec(url);
    if (m) { missing = m[1]; url = m[2]; }
    if (url.endsWith('/')) url += 'index.html';
    const name = path.basename(url);
    const file = path.join(buildDir, name);
    if (name === missing || path.dirname(url) !== '/' || !fs.existsSync(file)) {
      res.writeHead(404, { 'content-type': 'text/plain' });
      res.end('not found');
      return;
    }
    res.writeHead(200, { 'content-type': types[path.extname(name)] || 'application/octet-stream', 'cache-control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}`, close: () => new Promise(r => server.close(r)) };
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('which', [name], { encoding: 'utf8' }).trim(); } catch { /* next */ }
  }
  throw new Error('chromium not found on PATH (apt-get install chromium)');
}

// Headless chromium with nothing reaching out to the network; WebGL in software.
export async function launch() {
  const args = [
    '--disable-background-networking', '--disable-component-update', '--disable-default-apps', '--disable-sync',
    '--disable-extensions', '--disable-domain-reliability', '--disable-client-side-phishing-detection',
    '--disable-features=Translate,MediaRouter,OptimizationHints,DialMediaRouteProvider', '--no-first-run',
    '--no-default-browser-check', '--metrics-recording-only', '--no-pings', '--password-store=basic',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

export const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

export function query(args) {
  return args.length ? '?' + args.map(a => 'arg=' + encodeURIComponent(a)).join('&') : '';
}

// Waits until the page runs the game (or fails, which throws with the page's message).
export async function waitRunning(page, timeout = 30000) {
  await page.waitForFunction(() => ['running', 'error', 'elsewhere'].includes(window.gamePage?.state), null, { timeout });
  const state = await page.evaluate(() => ({ state: gamePage.state, error: gamePage.error, lines: gamePage.lines.slice(-8) }));
  if (state.state !== 'running') throw new Error(`page ${state.state}: ${state.error}\n${state.lines.join('\n')}`);
}

// The game's event trace, as written so far to the page's file system.
export async function trace(page, file) {
  const text = await page.evaluate(f => { try { return Module.FS.readFile(f, { encoding: 'utf8' }); } catch { return ''; } }, file);
  return text.split('\n').filter(Boolean).map(l => JSON.parse(l));
}

export async function waitEvent(page, file, pred, what, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const events = await trace(page, file);
    const hit = events.find(pred);
    if (hit) return { hit, events };
    if (Date.now() > end) throw new Error(`no ${what} in the trace after ${timeout / 1000} s; last events: ${events.slice(-5).map(e => e.event).join(', ')}`);
    await page.waitForTimeout(200);
  }
}

// Touches through the DevTools protocol, as a phone's finger sends them.
export async function touch(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, x, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  return {
    tap: async (x, y) => { await send('touchStart', x, y); await page.waitForTimeout(60); await send('touchEnd'); },
    down: (x, y) => send('touchStart', x, y),
    move: (x, y) => send('touchMove', x, y),
    up: () => send('touchEnd'),
  };
}

// A PNG's pixels (8-bit RGB or RGBA, not interlaced: what chromium writes).
export function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('latin1', pos + 4, pos + 8), data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unsupported PNG');
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error('unsupported PNG colour type ' + data[9]);
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a; else if (filter === 2) p = b; else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) { const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c); p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = line[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, pixels: out };
}
