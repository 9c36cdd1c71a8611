// Measures the browser build's budgets and prints them (scripts/test-web.sh --budgets). Figures,
// not pass/fail tests: the time ones depend on the machine.
//  - game.wasm + game.data + game.js + index.html, gzipped;
//  - navigation to the first frame of the game (its loader, which turns into tap to play);
//  - the bot on Level05 headless in chromium (the run loop called directly, not per animation
//    frame) against the native game's headless frames per second;
//  - frame times drawn at 360 x 640, device scale 1, while the bot plays (software WebGL here).
// With --frames only the last (node web/tests/budgets.mjs --frames).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { buildDir, launch, query, root, serve, waitEvent, waitRunning } from './harness.mjs';

const median = a => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const framesOnly = process.argv.includes('--frames');
const out = [];
const say = line => { out.push(line); console.log(line); };

// Sizes.
let raw = 0, gz = 0;
if (!framesOnly) for (const f of ['index.html', 'game.js', 'game.wasm', 'game.data']) {
  const b = fs.readFileSync(path.join(buildDir, f));
  raw += b.length;
  const z = zlib.gzipSync(b, { level: 9 }).length;
  gz += z;
  say(`size ${f}: ${(b.length / 1e6).toFixed(2)} MB, gzipped ${(z / 1e6).toFixed(2)} MB`);
}
if (!framesOnly) say(`size total: ${(raw / 1e6).toFixed(2)} MB, gzipped ${(gz / 1e6).toFixed(2)} MB (budget 4 MB gzipped)`);

const server = await serve();
const browser = await launch();
try {
  if (!framesOnly) {
    // Start-up, five times on a fresh context each (nothing cached, no saved progress).
    const starts = [], taps = [];
    for (let i = 0; i < 5; ++i) {
      const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
      const page = await context.newPage();
      await page.goto(server.url + '/' + query(['--trace-events', '/tmp/start.jsonl']));
      await waitRunning(page);
      await page.waitForFunction(() => gamePage.times.firstFrame);
      // The game's own time runs with the page's clock from its first frame on.
      const { hit } = await waitEvent(page, '/tmp/start.jsonl', e => e.event === 'WaitTapToPlayStart', 'WaitTapToPlayStart');
      const t = await page.evaluate(() => gamePage.times);
      starts.push(t.firstFrame);
      taps.push(t.started + hit.time * 1000);
      await context.close();
    }
    say(`start-up, 360x640 at scale 3: navigation to the first game frame median ${median(starts).toFixed(0)} ms (runs ${starts.map(t => t.toFixed(0)).join(', ')}), ` +
        `to the game waiting for TAP TO PLAY median ${median(taps).toFixed(0)} ms (budget 1500 ms)`);

    // Headless bot on Level05, natively and in the page; a 1-second run of each gives the start-up
    // (loading, and in the page the compiler's first tier), taken off for the steady rate.
    const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'bench-'));
    const runArgs = seconds => ['--headless', '--autoplay', '--seed', '7', '--level', 'Level05', '--seconds', String(seconds), '--quiet'];
    const native = seconds => {
      let best = Infinity;
      for (let i = 0; i < 3; ++i) {
        const t0 = process.hrtime.bigint();
        execFileSync(path.join(root, 'build/bin/game'), [...runArgs(seconds), '--data-dir', path.join(tmp, `n${seconds}-${i}`)], { stdio: 'ignore' });
        best = Math.min(best, Number(process.hrtime.bigint() - t0) / 1e6);
      }
      return best;
    };
    const web = async seconds => {
      let best = Infinity;
      for (let i = 0; i < 3; ++i) {
        const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
        const page = await context.newPage();
        await page.goto(server.url + '/' + query([...runArgs(seconds), '--data-dir', '/tmp/bench']));
        await page.waitForFunction(() => gamePage.exitCode !== null || gamePage.state === 'error', null, { timeout: 300000 });
        const r = await page.evaluate(() => ({ code: gamePage.exitCode, main: gamePage.times.main, exit: gamePage.times.exit, error: gamePage.error }));
        if (r.code !== 0) throw new Error('the benchmark page failed: ' + r.error);
        best = Math.min(best, r.exit - r.main);
        await context.close();
      }
      return best;
    };
    const seconds = 600, frames = seconds * 60;
    const n1 = native(1), nLong = native(seconds), w1 = await web(1), wLong = await web(seconds);
    const rate = (f, ms) => (f / ms * 1000).toFixed(0);
    say(`headless bot, Level05, ${seconds} s (${frames} frames), best of 3: native ${rate(frames, nLong)} frames/s (${nLong.toFixed(0)} ms), ` +
        `chromium ${rate(frames, wLong)} frames/s (${wLong.toFixed(0)} ms): ${(nLong / wLong).toFixed(2)}x native with start-up; ` +
        `steady (a 1 s run's time taken off: native ${n1.toFixed(0)} ms, chromium ${w1.toFixed(0)} ms): native ${rate(frames - 60, nLong - n1)}, ` +
        `chromium ${rate(frames - 60, wLong - w1)} frames/s, ${((nLong - n1) / (wLong - w1)).toFixed(2)}x native (budget 0.8x)`);
  }

  // Drawing: the bot plays at 360 x 640, scale 1; every animation frame's interval and the game's own work in it.
  {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(server.url + '/' + query(['--autoplay', '--seed', '7']));
    await waitRunning(page);
    await page.waitForTimeout(6000); // into the run
    const m = await page.evaluate(() => new Promise(resolve => {
      const gaps = [], work = [];
      let last = performance.now();
      const end = last + 10000;
      const step = now => {
        gaps.push(now - last);
        last = now;
        const w = Module._eng_web_frame_ms();
        if (w >= 0) work.push(w);
        if (now < end) requestAnimationFrame(step); else resolve({ gaps, work });
      };
      requestAnimationFrame(step);
    }));
    const p95 = a => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length * 0.95)]; };
    say(`drawn at 360x640 scale 1 while the bot plays (10 s, ${m.gaps.length} frames): frame interval median ${median(m.gaps).toFixed(1)} ms ` +
        `(95th ${p95(m.gaps).toFixed(1)}), the game's work per frame median ${median(m.work).toFixed(2)} ms (95th ${p95(m.work).toFixed(2)}) (budget 16.7 ms)`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
