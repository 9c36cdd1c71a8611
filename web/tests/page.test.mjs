// The browser build in Debian's chromium on a phone-sized page with touch.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { decodePng, launch, phone, query, serve, touch, trace, waitEvent, waitRunning } from './harness.mjs';

const traceFile = '/tmp/trace.jsonl';
const reportFile = '/tmp/report.json';
let server, browser;

before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Ends the session as closing the window would and returns the report it wrote.
async function quitForReport(page) {
  await page.evaluate(() => Module._eng_web_quit());
  await page.waitForFunction(() => gamePage.state === 'ended' && !gamePage.syncing, null, { timeout: 10000 });
  return JSON.parse(await page.evaluate(f => Module.FS.readFile(f, { encoding: 'utf8' }), reportFile));
}

// Taps a button until the trace shows what it leads to (a button takes taps once its screen has come in).
async function tapUntil(page, finger, x, y, event) {
  const end = Date.now() + 20000;
  while (!(await trace(page, traceFile)).some(e => e.event === event)) {
    if (Date.now() > end) throw new Error(`tapping at ${x}, ${y} never led to ${event}`);
    await finger.tap(x, y);
    await page.waitForTimeout(500);
  }
}

// TAP TO PLAY and then GO sit at the same place, low in the middle of the 9:16 picture.
async function startRun(page, finger, { width, height }) {
  await waitEvent(page, traceFile, e => e.event === 'WaitTapToPlayStart', 'WaitTapToPlayStart', 20000);
  await tapUntil(page, finger, width / 2, height * 0.875, 'WaitPlayerActStart');
  await tapUntil(page, finger, width / 2, height * 0.875, 'PlayStart');
}

describe('a phone plays the game', () => {
  test('tap to play, GO, drag to steer: the run starts, gates are passed, and the picture shows the track and the runner', async () => {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(server.url + '/' + query(['--trace-events', traceFile, '--report', reportFile]));
    await waitRunning(page);
    const finger = await touch(page);
    const { width, height } = phone.viewport;
    await startRun(page, finger, phone.viewport);
    // The game's sound is open and playing after the taps.
    assert.equal(await page.evaluate(() => Module.SDL2?.audioContext?.state), 'running');
    // Hold and sway across the track for a while; the runner shoots and runs through the gates in its way.
    await finger.down(width / 2, height * 0.7);
    let x = width / 2, dir = 1;
    for (let i = 0; i < 120; ++i) {
      x += dir * 4;
      if (x > width * 0.7 || x < width * 0.3) dir = -dir;
      await finger.move(x, height * 0.7);
      await page.waitForTimeout(50);
    }
    const shot = await page.screenshot();
    await finger.up();
    const report = await quitForReport(page);
    const level = report.levels[0];
    assert.equal(level.scene, 'Level01');
    assert.ok(level.gates.length > 0, 'no gate passed: ' + JSON.stringify(level).slice(0, 300));

    // Not a blank canvas: the middle of the picture (track and runner) has many colours, and
    // the runner's blue stands out in its lower half.
    const { width: w, height: h, pixels } = decodePng(shot);
    const colours = new Set();
    let blue = 0;
    for (let y = Math.floor(h * 0.3); y < h * 0.9; y += 3) {
      for (let x = Math.floor(w * 0.2); x < w * 0.8; x += 3) {
        const i = (y * w + x) * 4, r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        colours.add((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
        if (y > h * 0.55 && b > 150 && b > r + 80 && b > g + 40) ++blue;
      }
    }
    assert.ok(colours.size > 150, `only ${colours.size} colours where the track is`);
    assert.ok(blue > 200, `the runner is not to be seen (${blue} runner-blue samples)`);
    await context.close();
  });

  test('a hidden tab pauses the game and its save reaches the browser storage', async () => {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(server.url + '/' + query(['--trace-events', traceFile]));
    await waitRunning(page);
    await startRun(page, await touch(page), phone.viewport);
    const syncs = await page.evaluate(() => gamePage.syncs);
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    // The pause comes in the same task, before the page would stop getting frames.
    const events = await trace(page, traceFile);
    assert.ok(events.some(e => e.event === 'GamePaused'), 'no GamePaused: ' + events.slice(-4).map(e => e.event).join(', '));
    await page.waitForFunction(n => gamePage.syncs > n && !gamePage.syncing, syncs, { timeout: 10000 });
    await context.close();
  });
});

describe('saves and tabs', () => {
  test('a reload keeps the level reached and the coins', async () => {
    // The bot plays the first level to its end; a small page keeps software drawing quick.
    const small = { viewport: { width: 180, height: 320 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };
    const context = await browser.newContext(small);
    const page = await context.newPage();
    await page.goto(server.url + '/' + query(['--autoplay', '--seed', '7', '--trace-events', traceFile, '--report', reportFile]));
    await waitRunning(page);
    await waitEvent(page, traceFile, e => e.event === 'NextLevelEnd', 'NextLevelEnd', 240000);
    const first = await quitForReport(page);
    const balance = first.levels.at(-1).balanceAfter;
    assert.ok(balance > 0, 'the first level earned no coins');

    await page.goto(server.url + '/' + query(['--trace-events', traceFile, '--report', reportFile]));
    await waitRunning(page);
    const { hit } = await waitEvent(page, traceFile, e => e.event === 'LevelSetupStart', 'LevelSetupStart', 20000);
    assert.equal(hit.params.levelindex, 1, 'the reloaded game starts the second level');
    // The report takes a level in once its scene has run a frame: by tap to play it has.
    await waitEvent(page, traceFile, e => e.event === 'WaitTapToPlayStart', 'WaitTapToPlayStart', 20000);
    const second = await quitForReport(page);
    assert.equal(second.levels[0].index, 1);
    assert.equal(second.levels[0].balanceAfter, balance, 'the reloaded game has the coins it had');
    await context.close();
  });

  test('a second tab says the game is open elsewhere and does not start', async () => {
    const context = await browser.newContext(phone);
    const first = await context.newPage();
    await first.goto(server.url + '/');
    await waitRunning(first);
    const second = await context.newPage();
    await second.goto(server.url + '/');
    await second.waitForFunction(() => gamePage.state !== 'loading', null, { timeout: 10000 });
    assert.equal(await second.evaluate(() => gamePage.state), 'elsewhere');
    assert.match(await second.textContent('#message'), /open in another tab/);
    assert.equal(await second.evaluate(() => typeof window.Module), 'undefined', 'the second tab loaded the game');
    // Once the first tab is gone, a new one plays.
    await first.close();
    const third = await context.newPage();
    await third.goto(server.url + '/');
    await waitRunning(third);
    await context.close();
  });

  // A link is outside input: it may not write over the save or set options that name other files.
  for (const [args, why] of [[['--report', '/save/data.json'], /may only name a file under \/tmp\//],
                             [['--trace-events', '/tmp/../save/data.json'], /may only name a file under \/tmp\//],
                             [['--record-input', '/save/data.json'], /not an option the address may set/]]) {
    test(`an address with ${args.join(' ')} is refused on the page`, async () => {
      const context = await browser.newContext(phone);
      const page = await context.newPage();
      await page.goto(server.url + '/' + query(args));
      await page.waitForFunction(() => gamePage.state === 'error', null, { timeout: 20000 });
      assert.match(await page.textContent('#detail'), why);
      assert.equal(await page.evaluate(() => typeof window.Module), 'undefined', 'the game was started');
      await context.close();
    });
  }

  // A file that did not deploy, or did not download, shows the page's message rather than a blank page.
  for (const missing of ['game.data', 'game.wasm', 'game.js']) {
    test(`without ${missing} the page says the game could not load`, async () => {
      const context = await browser.newContext(phone);
      const page = await context.newPage();
      await page.goto(`${server.url}/without-${missing}/`);
      await page.waitForFunction(() => gamePage.state === 'error', null, { timeout: 20000 });
      assert.match(await page.textContent('#message'), /could not load/);
      assert.ok(await page.isVisible('#message'));
      await context.close();
    });
  }
});
