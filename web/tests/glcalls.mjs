// Counts the WebGL calls the game makes per drawn frame while the bot plays at 360 x 640, scale 1,
// by name, and lists the ones that wait for the GPU (state queries, errors, pixel reads): each is
// a round trip that first finishes everything queued, which with software WebGL costs the frame.
// A measurement, not a test: node web/tests/glcalls.mjs [SECONDS]
import { launch, query, serve, waitRunning } from './harness.mjs';

const seconds = Number(process.argv[2] || 5);
const server = await serve();
const browser = await launch();
try {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 });
  await context.addInitScript(() => {
    const counts = new Map();
    const params = new Map();
    // Calls that return something read back from the context, and so wait for it.
    const waits = /^(get|is|readPixels|checkFramebufferStatus|clientWaitSync|finish)/;
    const proto = WebGL2RenderingContext.prototype;
    for (const name of Object.getOwnPropertyNames(proto)) {
      const d = Object.getOwnPropertyDescriptor(proto, name);
      if (typeof d.value !== 'function' || name === 'constructor') continue;
      const f = d.value;
      const waiting = waits.test(name) && !['getExtension', 'getSupportedExtensions', 'getContextAttributes'].includes(name);
      proto[name] = function (...args) {
        counts.set(name, (counts.get(name) || 0) + 1);
        if (waiting && window.glCalls.stacks) {
          const key = name + (name === 'getParameter' || name === 'getIntegerv' ? '(0x' + Number(args[0]).toString(16) + ')' : '');
          const e = params.get(key) || { n: 0, stack: new Error().stack.split('\n').slice(2, 9).map(s => s.trim()).join(' < ') };
          e.n++;
          params.set(key, e);
        }
        return f.apply(this, args);
      };
    }
    window.glCalls = { counts, params, waits, stacks: false, reset() { counts.clear(); params.clear(); } };
  });
  const page = await context.newPage();
  await page.goto(server.url + '/' + query(['--autoplay', '--seed', '7']));
  await waitRunning(page);
  await page.waitForTimeout(6000); // into the run
  const r = await page.evaluate(s => new Promise(resolve => {
    glCalls.reset();
    glCalls.stacks = true;
    let frames = 0;
    const end = performance.now() + s * 1000;
    const step = now => {
      ++frames;
      if (now < end) requestAnimationFrame(step);
      else resolve({ frames, counts: [...glCalls.counts], params: [...glCalls.params] });
    };
    requestAnimationFrame(step);
  }), seconds);
  const total = r.counts.reduce((a, [, n]) => a + n, 0);
  const per = n => (n / r.frames).toFixed(1);
  console.log(`${r.frames} animation frames in ${seconds} s: ${per(total)} WebGL calls a frame`);
  for (const [name, n] of r.counts.sort((a, b) => b[1] - a[1])) console.log(`  ${per(n).padStart(7)}  ${name}`);
  const waiting = r.params.sort((a, b) => b[1].n - a[1].n);
  console.log(`calls that wait for the context: ${per(waiting.reduce((a, [, e]) => a + e.n, 0))} a frame`);
  for (const [key, e] of waiting) console.log(`  ${per(e.n).padStart(7)}  ${key}\n           from ${e.stack}`);
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
