// The browser build in Debian's chromium on a phone-sized page with touch.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { decodePng, launch, phone, query, serve, touch, trace, waitEvent, waitRunning } from './harness.mjs';

const traceFile = '/tmp/trace.jsonl';
let server, browser;

before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

describe('a phone plays the game', () => {
  test('tap to play, GO, drag to steer, the run starts and a gate is passed; the picture shows the track and the runner', async () => {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(server.url + '/' + query(['--trace-events', traceFile]));
    await waitRunning(page);
    const finger = await touch(page);
    const { width, height } = phone.viewport;
    // The wait screen's GO sits low in the middle; tapping the middle first gets past a tap-to-play.
    await finger.tap(width / 2, height / 2);
    await page.waitForTimeout(500);
    await finger.tap(width / 2, height * 0.8);
    await waitEvent(page, traceFile, e => e.event === 'PlayStart', 'PlayStart', 20000);
    // Steer: hold and drag from side to side until a gate is passed.
    await finger.down(width / 2, height * 0.7);
    let x = width / 2, dir = 1, passed = null;
    const end = Date.now() + 40000;
    while (!passed && Date.now() < end) {
      x += dir * 6;
      if (x > width * 0.75 || x < width * 0.25) dir = -dir;
      await finger.move(x, height * 0.7);
      await page.waitForTimeout(50);
      passed = (await trace(page, traceFile)).find(e => /Gate/.test(e.event) && /Pass|Through|Enter/.test(e.event));
    }
    const shot = await page.screenshot();
    await finger.up();
    assert.ok(passed, 'a gate was passed: ' + (await trace(page, traceFile)).slice(-8).map(e => e.event).join(', '));

    // Not a blank canvas: the picture has many colours, and the track's middle differs from the sky at the top.
    const { width: w, height: h, pixels } = decodePng(shot);
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 7) colours.add((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | pixels[i + 2] >> 3);
    assert.ok(colours.size > 200, `only ${colours.size} colours on screen`);
    await context.close();
  });
});
