// Pictures of the browser build at phone size (360 x 640 at device scale 2), for the docs:
//   node web/tests/screens.mjs OUTDIR
// tap to play (a fresh start), then, while the bot plays the first level, one picture every
// two seconds named by the game's time; pick the run, the merge grid and the completed screen.
import fs from 'node:fs';
import path from 'node:path';
import { launch, query, serve, trace, waitEvent, waitRunning } from './harness.mjs';

const outDir = process.argv[2] || 'screens';
fs.mkdirSync(outDir, { recursive: true });
const size = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const file = '/tmp/trace.jsonl';
const server = await serve();
const browser = await launch();
try {
  let context = await browser.newContext(size);
  let page = await context.newPage();
  await page.goto(server.url + '/' + query(['--trace-events', file]));
  await waitRunning(page);
  await waitEvent(page, file, e => e.event === 'WaitTapToPlayStart', 'WaitTapToPlayStart');
  await page.waitForTimeout(3000);
  await page.screenshot({ path: path.join(outDir, 'tap-to-play.png') });
  await context.close();

  context = await browser.newContext(size);
  page = await context.newPage();
  await page.goto(server.url + '/' + query(['--autoplay', '--seed', '7', '--trace-events', file]));
  await waitRunning(page);
  const start = Date.now();
  while (Date.now() - start < 90000) {
    const events = await trace(page, file);
    const last = events.at(-1);
    await page.screenshot({ path: path.join(outDir, `t${String(Math.round((Date.now() - start) / 1000)).padStart(3, '0')}-${last ? last.event : 'none'}.png`) });
    if (events.some(e => e.event === 'NextLevelEnd')) break;
    await page.waitForTimeout(2000);
  }
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
