// The program in headless Chromium, driven through the DevTools protocol:
// the page's pixels against the headless renderer's, the menus, keys, boxes
// and the frame loop. Run by tests/web/run, which builds what it needs:
//   VOLUTRIX_SITE    the built site (build-web/site)
//   VOLUTRIX_RENDER  the native volutrix-render
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { cpus, loadavg, tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';

const site = process.env.VOLUTRIX_SITE;
const render = process.env.VOLUTRIX_RENDER;
assert.ok(site && render, 'VOLUTRIX_SITE and VOLUTRIX_RENDER name the site and the renderer');

// The module carries its own math library (compiled in, not the browser's
// Math.sin), so its sines and cosines round as the native build's do and the
// pictures agree pixel for pixel. Were that ever not so, a last-bit rounding
// could move a corner by one pixel: at most 0.1% of the pixels could then be
// allowed to differ (allowedShare), and every difference is printed.
const allowedShare = 0;

let server, browser, origin, profile;

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.css': 'text/css', '.svg': 'image/svg+xml' };

function serve(request, response) {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
  let file = join(site, path);
  try { if (statSync(file).isDirectory()) file = join(file, 'index.html'); } catch { /* answered below */ }
  try {
    const body = readFileSync(file);
    response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    response.end(body);
  } catch {
    response.writeHead(404);
    response.end();
  }
}

function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(dir, name);
      try { if (statSync(candidate).isFile()) return candidate; } catch { /* next */ }
    }
  }
  throw new Error('chromium is not on PATH');
}

before(async () => {
  server = createServer(serve);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  profile = mkdtempSync(join(tmpdir(), 'volutrix-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--force-color-profile=srgb', `--user-data-dir=${profile}`];
  // Chromium's sandbox refuses to run as root.
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
                                     defaultViewport: null, protocolTimeout: 60000 });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

// A page of the site, with every console error and page error it reports.
// `hold` stops the loop before the first idle cycle (volutrix.allowCycles lets it go on).
async function open(query = '', { width = 800, height = 600, scale = 1, touch = false, hold = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: touch });
  if (hold) await page.evaluateOnNewDocument(() => { window.volutrixCycleLimit = 0; });
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('requestfailed', (r) => errors.push(`${r.url()}: ${r.failure()?.errorText}`));
  await page.goto(`${origin}/${query}`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.volutrix && window.volutrix.stats().ready);
  page.vxErrors = errors;
  return page;
}

const stats = (page) => page.evaluate(() => window.volutrix.stats());

// Waits until the loop has run `cycles` idle cycles and asks for no frame.
async function settle(page, cycles) {
  await page.waitForFunction((n) => {
    const s = window.volutrix.stats();
    return s.cycles >= n && !s.requested;
  }, {}, cycles);
}

async function canvasPixels(page) {
  const { width, height, data } = await page.evaluate(() => {
    const c = document.getElementById('client');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, data: btoa(s) };
  });
  return { width, height, data: Buffer.from(data, 'base64') };
}

// What the page tells the program about the display, as renderer options.
async function displayOptions(page) {
  const d = await page.evaluate(() => {
    const r = window.devicePixelRatio || 1;
    return { sw: Math.round(screen.width * r), sh: Math.round(screen.height * r), dpi: Math.round(96 * r) };
  });
  return ['--screen', `${d.sw}x${d.sh}`, '--dpi', `${d.dpi},${d.dpi}`];
}

function rendered(width, height, display, extra) {
  const png = execFileSync(render, ['--client', `${width}x${height}`, ...display, ...extra, '--png', '-'],
                           { maxBuffer: 1 << 28 });
  return PNG.sync.read(png);
}

// Compares the canvas with the renderer's picture, pixel by pixel (RGB).
function assertSamePicture(canvas, png, what) {
  assert.equal(canvas.width, png.width, `${what}: width`);
  assert.equal(canvas.height, png.height, `${what}: height`);
  const channels = png.data.length / (png.width * png.height);
  let differing = 0;
  const examples = [];
  for (let p = 0; p < png.width * png.height; ++p) {
    const a = p * 4, b = p * channels;
    if (canvas.data[a] !== png.data[b] || canvas.data[a + 1] !== png.data[b + 1] || canvas.data[a + 2] !== png.data[b + 2]) {
      ++differing;
      if (examples.length < 5) examples.push(`(${p % png.width},${Math.floor(p / png.width)})`);
    }
  }
  if (differing > 0) console.log(`${what}: ${differing} pixels differ, e.g. ${examples.join(' ')}`);
  assert.ok(differing <= allowedShare * png.width * png.height,
            `${what}: ${differing} of ${png.width * png.height} pixels differ`);
}

async function chooseMenu(page, entry, ...path) {
  const bar = await page.$$('#menubar > .entry > button');
  for (const b of bar) {
    if ((await b.evaluate((e) => e.textContent)) === entry) { await b.click(); break; }
  }
  for (const label of path) {
    const item = await page.waitForFunction((text) => Array.from(
      document.querySelectorAll('#menubar [role="menu"]:not([hidden]) > .item > button'))
      .find((b) => b.querySelector('.label').textContent === text), {}, label);
    await item.asElement().click();
  }
}

const marks = (page) => page.evaluate(() => Array.from(document.querySelectorAll('#menubar [aria-checked="true"]'))
  .map((b) => b.querySelector('.label').textContent));

test('the program is under 1 MB and shows its first frame soon after loading (printed)', async () => {
  const bytes = ['volutrix.wasm', 'volutrix.js'].map((f) => statSync(join(site, f)).size);
  const page = await open();
  await page.waitForFunction(() => window.volutrix.stats().frames >= 2);
  const s = await stats(page);
  console.log(`browser: volutrix.wasm ${bytes[0]} bytes + volutrix.js ${bytes[1]} bytes; ` +
              `first frame ${s.firstFrameMs.toFixed(0)} ms after the page began loading`);
  assert.ok(bytes[0] + bytes[1] < 1 << 20);
  if (loadavg()[0] <= cpus().length / 2) assert.ok(s.firstFrameMs < 250, `first frame at ${s.firstFrameMs} ms`);
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('the first frame is the headless renderer\'s, pixel for pixel', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  const canvas = await canvasPixels(page);
  const display = await displayOptions(page);
  assertSamePicture(canvas, rendered(canvas.width, canvas.height, display, []), 'first frame');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('on a screen of twice the density the canvas has twice the pixels, and the picture follows', async () => {
  const page = await open('?cycles=1', { width: 500, height: 400, scale: 2 });
  await settle(page, 1);
  const canvas = await canvasPixels(page);
  const css = await page.evaluate(() => document.getElementById('client').getBoundingClientRect().width);
  assert.equal(canvas.width, Math.round(css * 2));
  assertSamePicture(canvas, rendered(canvas.width, canvas.height, await displayOptions(page), []), 'density 2');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('typing 2 draws the Helix the renderer draws for --keys 2', async () => {
  const page = await open('', { hold: true });
  await page.focus('#client');
  await page.keyboard.type('2');
  await page.waitForFunction(() => !window.volutrix.stats().requested);
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 1);
  const canvas = await canvasPixels(page);
  assertSamePicture(canvas, rendered(canvas.width, canvas.height, await displayOptions(page), ['--keys', '2']),
                    'after 2');
  assert.deepEqual(await marks(page), ['2: Helix', 'Pretty Shading', 'Tumble', 'Light on Top', 'Outlines',
                                       'Classic green', 'Perspective (classic)', 'Frenet', 'Classic']);
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('a frame whose ribbon takes fewer rows than the last leaves none of it behind: the Helix after the start', async () => {
  // The start's ribbon reaches from the top of the client area to near its
  // bottom, the Helix's only across its middle rows.
  const page = await open('', { hold: true });
  await page.focus('#client');
  await page.keyboard.type(' ');
  await page.waitForFunction(() => !window.volutrix.stats().requested);
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 1);
  const start = await canvasPixels(page);
  const display = await displayOptions(page);
  assertSamePicture(start, rendered(start.width, start.height, display, ['--keys', ' ']), 'the start');
  await page.keyboard.type('2');
  await page.waitForFunction(() => !window.volutrix.stats().requested);
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 2);
  const helix = await canvasPixels(page);
  assertSamePicture(helix, rendered(helix.width, helix.height, display, ['--keys', ' 2']), 'the Helix after the start');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('Types > 3: Vortex moves the check mark and draws the Vortex', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  const before = await canvasPixels(page);
  assert.ok((await marks(page)).includes('1: Pseudobaseball'));
  await chooseMenu(page, 'Types', '3: Vortex');
  await page.waitForFunction(() => !window.volutrix.stats().requested);
  const now = await marks(page);
  assert.ok(now.includes('3: Vortex') && !now.includes('1: Pseudobaseball'), now.join(', '));
  assert.equal(await page.evaluate(() => document.querySelector('#menubar [role="menu"]:not([hidden])')), null,
               'the menu closes');
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 2);
  const after = await canvasPixels(page);
  assert.notDeepEqual(after.data, before.data);
  const id = await page.evaluate(() => Array.from(document.querySelectorAll('#menubar [data-id]'))
    .find((b) => b.textContent.includes('Vortex')).dataset.id);
  assertSamePicture(after, rendered(after.width, after.height, await displayOptions(page),
                                    ['--command', id, '--cycles', '2']), 'Vortex');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('the menus show the classic items and the added ones the page has: not the animations and meshes', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  const menus = await page.evaluate(() => Array.from(document.querySelectorAll('#menubar > * > [role="menu"]'))
    .map((menu) => Array.from(menu.children).map((item) => item.matches('hr') ? '-' :
      item.querySelector('.label').textContent)));
  assert.deepEqual(menus[0], ['Show Current Params', 'Reset Params', '-', 'Open Curve...', 'Save Curve As...', '-',
                              'Save Picture...', 'Copy Picture', '-', 'Show Curve Numbers', '-', 'Exit']);
  assert.deepEqual(menus[1], ['1: Pseudobaseball', '2: Helix', '3: Vortex', '4: Phone-cord', '5: Ruffle', '6: Random',
                              '-', 'Custom Curve...', 'Gallery']);
  assert.deepEqual(menus[2].slice(-3), ['-', 'Study the Frame...', 'Show']);
  assert.deepEqual(menus[3], ['Number of Steps', 'Width', 'Step Size', 'Kappa Multiplier', 'Tau Multiplier',
                              '-', 'Set Values...', '-', 'Integrator', 'Close the Curve...']);
  assert.deepEqual(menus[4], ['Undo', 'Redo']);
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('Help > About opens a modal dialog with the caption and text; the tumble waits until OK', async () => {
  const page = await open();
  await page.waitForFunction(() => window.volutrix.stats().frames >= 3);
  await chooseMenu(page, 'Help', 'About');
  await page.waitForSelector('#box[open]');
  const box = await page.evaluate(() => ({
    caption: document.getElementById('box-caption').textContent,
    text: document.getElementById('box-text').textContent,
    modal: document.getElementById('box').matches(':modal'),
  }));
  assert.equal(box.caption, 'Volutrix');
  assert.match(box.text, /curvature and torsion/);
  assert.ok(box.modal);
  const opened = await stats(page);
  await new Promise((r) => setTimeout(r, 500));
  assert.equal((await stats(page)).frames, opened.frames, 'no frame behind the box');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('box').open);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'client');
  await page.waitForFunction((n) => window.volutrix.stats().frames > n + 2, {}, opened.frames);
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('the menus answer the keyboard: F10, arrows, mnemonics, Escape', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  await page.keyboard.press('F10');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'File');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.evaluate(() => document.activeElement.textContent.trim()), '\u27131: Pseudobaseball');
  await page.keyboard.press('5');
  await page.waitForFunction(() => !window.volutrix.stats().requested);
  assert.ok((await marks(page)).includes('5: Ruffle'));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'client');
  // Alt with an entry's letter opens it; Escape backs out.
  await page.keyboard.down('Alt');
  await page.keyboard.press('h');
  await page.keyboard.up('Alt');
  assert.equal(await page.evaluate(() => document.activeElement.textContent.trim()), 'About');
  const rightmost = await page.evaluate(() => {
    const entries = Array.from(document.querySelectorAll('#menubar > .entry'));
    return entries[entries.length - 1].getBoundingClientRect().right;
  });
  assert.ok(rightmost > 790, 'Help stands at the right end of the bar');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'client');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('Space stops the tumble, and then no frame is asked for', async () => {
  const page = await open();
  await page.waitForFunction(() => window.volutrix.stats().frames >= 5);
  await page.focus('#client');
  await page.keyboard.press(' ');
  await page.waitForFunction(() => !window.volutrix.stats().requested);
  const stopped = await stats(page);
  await new Promise((r) => setTimeout(r, 1000));
  const later = await stats(page);
  assert.equal(later.steps, stopped.steps, 'no step ran');
  assert.equal(later.frames, stopped.frames, 'no frame was shown');
  assert.equal(later.requested, false);
  assert.ok((await marks(page)).every((m) => m !== 'Tumble'));
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('a 910-step ribbon tumbles at the animation-frame rate (printed)', async () => {
  const page = await open('?steps=910');
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  await page.waitForFunction(() => window.volutrix.stats().frames >= 30);
  const sample = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
    return { s: await stats(page), busy: m.TaskDuration, at: m.Timestamp };
  };
  const rafRate = await page.evaluate(() => new Promise((resolve) => {
    let n = 0; const t0 = performance.now();
    const tick = () => { if (++n === 60) resolve(60000 / (performance.now() - t0)); else requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  }));
  const a = await sample();
  await new Promise((r) => setTimeout(r, 3000));
  const b = await sample();
  const seconds = b.at - a.at;
  const fps = (b.s.frames - a.s.frames) / seconds;
  const cpu = (b.busy - a.busy) / seconds;
  console.log(`browser: 910-step ribbon at ${fps.toFixed(1)} frames/s (animation frames ${rafRate.toFixed(1)}/s), ` +
              `main thread ${(100 * cpu).toFixed(1)}% of a core`);
  assert.ok(fps > 0);
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('on a 390x844 phone at 3x with touch the tumble\'s frames and the main thread\'s share are printed', async () => {
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true,
                                                         screenOrientation: { type: 'portraitPrimary', angle: 0 } });
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await cdp.send('Performance.enable');
  await page.goto(`${origin}/`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.volutrix && window.volutrix.stats().frames >= 30);
  const sample = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
    return { s: await stats(page), busy: m.TaskDuration, at: m.Timestamp };
  };
  const a = await sample();
  await new Promise((r) => setTimeout(r, 3000));
  const b = await sample();
  const seconds = b.at - a.at;
  const fps = (b.s.frames - a.s.frames) / seconds;
  const cpu = (b.busy - a.busy) / seconds;
  const median = await page.evaluate(() => window.volutrix.medianStepMs());
  console.log(`browser: phone 390x844 at 3x with touch (a ${b.s.client} canvas): ${fps.toFixed(1)} frames/s, ` +
              `${median.toFixed(2)} ms a frame (median), main thread ${(100 * cpu).toFixed(1)}% of a core`);
  assert.ok(fps > 0);
  await page.close();
});

test('a new size of the page is a new client area: the picture is the renderer\'s at that size', async () => {
  const page = await open('', { hold: true });
  await page.setViewport({ width: 640, height: 420, deviceScaleFactor: 1 });
  // The program has the new size once the page has reported it.
  await page.waitForFunction(() => {
    const c = document.getElementById('client');
    return c.clientWidth < 640 && window.volutrix.stats().client === `${c.clientWidth}x${c.clientHeight}`;
  });
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 1);
  const canvas = await canvasPixels(page);
  assert.equal(canvas.width, await page.evaluate(() => document.getElementById('client').clientWidth));
  assertSamePicture(canvas, rendered(canvas.width, canvas.height, await displayOptions(page), []), 'resized');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('the scroll bars speak the scroll codes: arrow a line, trough a page, the thumb where it is let go', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  const bar = async () => page.evaluate(() => {
    const b = document.getElementById('hscroll');
    return { min: +b.getAttribute('aria-valuemin'), max: +b.getAttribute('aria-valuemax'),
             now: +b.getAttribute('aria-valuenow') };
  });
  const start = await bar();
  const span = start.max - start.min;
  assert.equal(start.now, 0);
  await (await page.$('#hscroll .arrow:last-child')).click();
  await page.waitForFunction(() => !window.volutrix.stats().requested);
  assert.equal((await bar()).now, Math.floor(span / 32), 'a line');
  const trough = await (await page.$('#hscroll .trough')).boundingBox();
  await page.mouse.click(trough.x + trough.width - 2, trough.y + trough.height / 2);
  await page.waitForFunction(() => !window.volutrix.stats().requested);
  assert.equal((await bar()).now, Math.floor(span / 32) + Math.floor(span / 8), 'and a page');
  const thumb = await (await page.$('#hscroll .thumb')).boundingBox();
  await page.mouse.move(thumb.x + thumb.width / 2, thumb.y + thumb.height / 2);
  await page.mouse.down();
  await page.mouse.move(trough.x - 50, thumb.y + thumb.height / 2, { steps: 4 });
  await page.waitForFunction(() => !window.volutrix.stats().requested);
  assert.equal((await bar()).now, Math.floor(span / 32) + Math.floor(span / 8), 'tracking moves nothing');
  await page.mouse.up();
  await page.waitForFunction(() => !window.volutrix.stats().requested);
  assert.equal((await bar()).now, start.min, 'let go at the left end');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

// The picture after `act` and one more idle cycle.
async function pictureAfter(act) {
  const page = await open('?cycles=1', { touch: true });
  await settle(page, 1);
  await act(page);
  await page.waitForFunction(() => !window.volutrix.stats().requested);
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 2);
  const picture = await canvasPixels(page);
  assert.deepEqual(page.vxErrors, []);
  await page.close();
  return picture.data;
}

async function touches(page, type, points) {
  page.vxCdp ??= await page.createCDPSession();
  await page.vxCdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
}

// Wheel events at `at`, each `deltaY` pixels of scrolling.
const wheel = (at, ...deltas) => async (page) => {
  await page.mouse.move(...at);
  for (const deltaY of deltas) await page.mouse.wheel({ deltaY });
};

test('a tap is a left press, two fingers spreading bring the eye nearer and closing take it farther, as the wheel does', async () => {
  const at = [300, 250];
  const clicks = (button, count) => async (page) => {
    for (let i = 0; i < count; ++i) await page.mouse.click(at[0], at[1], { button });
  };
  const pinch = (from, to) => async (page) => {
    const fingers = (d) => [[at[0] - d / 2, at[1]], [at[0] + d / 2, at[1]]];
    await touches(page, 'touchStart', fingers(from));
    for (let k = 1; k <= 8; ++k) await touches(page, 'touchMove', fingers(from + (to - from) * k / 8));
    await touches(page, 'touchEnd', []);
  };
  const still = await pictureAfter(async () => {});
  const oneLeft = await pictureAfter(clicks('left', 1));
  assert.notDeepEqual(oneLeft, still);
  assert.deepEqual(await pictureAfter(async (page) => {
    await touches(page, 'touchStart', [at]);
    await touches(page, 'touchEnd', []);
  }), oneLeft, 'a tap');
  // The eye's distance follows the fingers': spreading them to 1/0.81 of
  // their distance is two notches of the wheel towards the eye, and the
  // steps between need not be whole notches.
  const spreading = await pictureAfter(pinch(100, 100 / 0.81));
  assert.notDeepEqual(spreading, still);
  assert.deepEqual(spreading, await pictureAfter(wheel(at, -200)), 'spreading');
  assert.deepEqual(await pictureAfter(pinch(100, 81)), await pictureAfter(wheel(at, 200)), 'closing');
  assert.notDeepEqual(await pictureAfter(pinch(100, 104)), still, 'a pinch smaller than a notch');
});

test('Help > Contents opens the help document in a new tab', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  const opened = browser.waitForTarget((t) => t.url().endsWith('/help/volutrix.html#index'), { timeout: 10000 });
  await chooseMenu(page, 'Help', 'Contents');
  const help = await (await opened).page();
  await help.waitForFunction(() => document.readyState === 'complete');
  assert.equal(await help.title(), 'Volutrix Help');
  // Its section on the page names every command the page's menus have.
  const section = await help.evaluate(() => {
    const start = document.querySelector('a[name="browser"]').parentElement;
    let text = '';
    for (let e = start.nextElementSibling; e && e.tagName !== 'H2'; e = e.nextElementSibling) text += e.textContent;
    return text.replace(/\s+/g, ' ');
  });
  // (The gallery's curves are named in the help's own section on the gallery.)
  const commands = await page.evaluate(() => Array.from(document.querySelectorAll('#menubar [role="menu"] .label'))
    .filter((l) => !l.closest('[role="menu"] [role="menu"]')?.parentElement.querySelector(':scope > button')
      ?.textContent.includes('Gallery'))
    .map((l) => l.textContent));
  for (const command of commands) assert.ok(section.includes(command), `the help names ${command}`);
  await help.close();
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('File > Exit ends the program: the page says so and asks for no frame', async () => {
  const page = await open();
  await chooseMenu(page, 'File', 'Exit');
  await page.waitForSelector('#ended:not([hidden])');
  const s = await stats(page);
  assert.ok(s.ended && !s.requested);
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('menu lines after the classic ones appear by themselves: separators, shortcuts, deeper items', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  const seen = await page.evaluate(() => {
    const host = document.createElement('div');
    document.body.append(host);
    const chosen = [];
    const m = VolutrixMenuBar(host, (id) => chosen.push(id), () => {});
    m.addLine(0, '&File', 0, false, true);
    m.addLine(1, '&Open...\tCtrl+O', 201, false, false);
    m.addLine(1, '', 0, false, false);
    m.addLine(1, 'E&xit', 3, true, false);
    m.done();
    const key = (init) => m.pageKey(new KeyboardEvent('keydown', init));
    const taken = key({ key: 'o', ctrlKey: true });
    const plain = key({ key: 'o' });
    return {
      labels: Array.from(host.querySelectorAll('.label')).map((l) => l.textContent),
      separators: host.querySelectorAll('hr[role="separator"]').length,
      shortcut: host.querySelector('[data-id="201"] .shortcut').textContent,
      mark: host.querySelector('[data-id="3"]').getAttribute('aria-checked'),
      taken, plain, chosen,
    };
  });
  assert.deepEqual(seen, { labels: ['File', 'Open...', 'Exit'], separators: 1, shortcut: 'Ctrl+O', mark: 'true',
                           taken: true, plain: false, chosen: [201] });
  await page.close();
});

// --- a page that never dies ---------------------------------------------------

// Sets the page's size, density and screen as a device would report them.
async function emulate(page, { width, height, scale = 1, screen = [width, height], mobile = false }) {
  page.vxCdp ??= await page.createCDPSession();
  await page.vxCdp.send('Emulation.setDeviceMetricsOverride', {
    width, height, deviceScaleFactor: scale, mobile, screenWidth: screen[0], screenHeight: screen[1],
    screenOrientation: width > height ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
  });
}

async function clientReported(page) {
  await page.waitForFunction(() => {
    const c = document.getElementById('client');
    const r = window.devicePixelRatio;
    return window.volutrix.stats().client === `${Math.round(c.clientWidth * r)}x${Math.round(c.clientHeight * r)}`;
  });
}

// The picture after the first idle cycle, against the renderer's at its size
// with a canvas at least as large as the client area.
async function assertWholePictureAfterCycle(page, what, extra = []) {
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 1);
  const canvas = await canvasPixels(page);
  const dpi = Math.round(96 * await page.evaluate(() => window.devicePixelRatio));
  const side = Math.max(canvas.width, canvas.height);
  assertSamePicture(canvas, rendered(canvas.width, canvas.height,
                                     ['--screen', `${side}x${side}`, '--dpi', `${dpi},${dpi}`], extra), what);
}

test('the picture is whole after the phone is turned and on a page wider than its screen', async () => {
  const cases = [
    { what: 'a phone turned to landscape', start: { width: 390, height: 844, scale: 3, mobile: true },
      then: { width: 844, height: 390, scale: 3, mobile: true } },
    { what: 'a page wider than the screen it reports', start: { width: 800, height: 600, screen: [800, 600] },
      then: { width: 1366, height: 768, screen: [800, 600] } },
    // The new canvas keeps the look of the old one.
    { what: 'two colours and fast shading, then a larger page', start: { width: 500, height: 400 },
      then: { width: 900, height: 700 }, choose: [['View', 'Two Color'], ['View', 'Shading', 'Fast Shading']] },
  ];
  for (const c of cases) {
    const page = await browser.newPage();
    await emulate(page, c.start);
    await page.evaluateOnNewDocument(() => { window.volutrixCycleLimit = 0; });
    await page.goto(`${origin}/`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.volutrix && window.volutrix.stats().ready);
    const commands = [];
    for (const path of c.choose ?? []) {
      await chooseMenu(page, ...path);
      await page.waitForFunction(() => !window.volutrix.stats().requested);
      commands.push('--command', await page.evaluate((label) => Array.from(document.querySelectorAll(
        '#menubar [data-id]')).find((b) => b.querySelector('.label').textContent === label).dataset.id, path.at(-1)));
    }
    await emulate(page, c.then);
    await clientReported(page);
    await assertWholePictureAfterCycle(page, c.what, commands);
    await page.close();
  }
});

test('a query value that is not a whole number in its range is left out with one warning, and the page draws', async () => {
  const hostile = ['cycles=abc', 'cycles=-1', 'cycles=0', 'cycles=NaN', 'cycles=4294967296', 'cycles=1.5', 'cycles=',
                   'steps=1e9', 'steps=5', 'steps=40000', 'steps=12abc', 'steps=-125', 'steps=0x20'];
  for (const query of hostile) {
    const page = await browser.newPage();
    await page.setViewport({ width: 400, height: 300 });
    const warnings = [];
    page.on('console', (m) => { if (['warn', 'warning'].includes(m.type())) warnings.push(m.text()); });
    await page.goto(`${origin}/?${query}`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.volutrix && window.volutrix.stats().frames >= 2, { timeout: 10000 });
    assert.equal(warnings.length, 1, `${query}: ${warnings.join(' | ')}`);
    assert.ok(warnings[0].includes(query.split('=')[0]), warnings[0]);
    await page.close();
  }
  // Left out means the page is as without it: the first frame of the classic start.
  const page = await open('?steps=1e9&cycles=1');
  await settle(page, 1);
  const canvas = await canvasPixels(page);
  assertSamePicture(canvas, rendered(canvas.width, canvas.height, await displayOptions(page), []), 'steps=1e9');
  await page.close();
});

test('the tab names the curve, and follows it to another family', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  assert.equal(await page.title(), 'Pseudobaseball \u2013 Volutrix');
  await page.focus('#client');
  await page.keyboard.type('3');
  await page.waitForFunction(() => document.title === 'Vortex \u2013 Volutrix');
  await page.close();
});

test('a line says the page is loading until the first frame; a module that cannot load is said plainly', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setRequestInterception(true);
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  page.on('request', async (r) => {
    if (r.url().endsWith('/volutrix.wasm')) await held;
    r.continue();
  });
  await page.goto(`${origin}/`, { waitUntil: 'domcontentloaded' });
  assert.equal(await page.$eval('#loading', (e) => (e.hidden ? '' : e.textContent)), 'Loading Volutrix\u2026');
  release();
  await page.waitForFunction(() => window.volutrix.stats().frames >= 1);
  assert.equal(await page.$eval('#loading', (e) => e.hidden), true);
  await page.close();

  await context.close();

  // A module that is not there, and a page opened from a file (each in a
  // context of its own, where no stored site answers for the server).
  const lostContext = await browser.createBrowserContext();
  const lost = await lostContext.newPage();
  await lost.setRequestInterception(true);
  lost.on('request', (r) => (r.url().endsWith('/volutrix.wasm') ? r.abort() : r.continue()));
  await lost.goto(`${origin}/`, { waitUntil: 'load' });
  await lost.waitForSelector('#failed:not([hidden])');
  assert.match(await lost.$eval('#failed', (e) => e.textContent), /volutrix\.wasm.*serve the folder/is);
  await lostContext.close();
  const fileContext = await browser.createBrowserContext();
  const file = await fileContext.newPage();
  await file.goto(pathToFileURL(resolve(site, 'index.html')).href, { waitUntil: 'load' });
  await file.waitForSelector('#failed:not([hidden])', { timeout: 10000 });
  const said = await file.$eval('#failed', (e) => e.textContent);
  assert.match(said, /file:\/\//);
  assert.match(said, /python3 -m http\.server/);
  await fileContext.close();
});

test('after one visit the site opens without its server', async () => {
  const own = createServer(serve);
  await new Promise((resolve) => own.listen(0, '127.0.0.1', resolve));
  const address = `http://127.0.0.1:${own.address().port}/`;
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 500, height: 400 });
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForFunction(async () => {
    await navigator.serviceWorker.ready;
    return navigator.serviceWorker.controller !== null;
  }, { timeout: 20000 });
  own.closeAllConnections();
  await new Promise((resolve) => own.close(resolve));
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.volutrix && window.volutrix.stats().frames >= 2, { timeout: 20000 });
  assert.equal(await page.$eval('#failed', (e) => e.hidden), true);
  await page.close();
  await context.close();
});

test('a page too large for its memory keeps its picture and says why, and a smaller one gives the memory back', async () => {
  const cases = [{ side: 17000, scale: 1 }, { side: 8000, scale: 4 }];
  for (const { side, scale } of cases) {
    const page = await open('?cycles=1', { width: 400, height: 300, scale });
    const warnings = [];
    page.on('console', (m) => { if (['warn', 'warning'].includes(m.type())) warnings.push(m.text()); });
    await settle(page, 1);
    const before = await canvasPixels(page);
    await page.evaluate((px) => { Object.assign(document.getElementById('frame').style, { width: px, height: px }); },
                        `${side}px`);
    await page.waitForFunction(() => window.volutrix.stats().notice !== '');
    const notice = await page.$eval('#notice', (e) => (e.hidden ? '' : e.textContent));
    assert.match(notice, /cannot allocate a \d+x\d+ window surface; the window keeps its \d+x\d+ one/);
    assert.equal(warnings.filter((w) => w.includes('cannot allocate')).length, 1, warnings.join(' | '));
    // The program goes on at the size it had.
    await page.evaluate(() => window.volutrix.allowCycles(1));
    await settle(page, 2);
    const kept = await canvasPixels(page);
    assert.deepEqual([kept.width, kept.height], [before.width, before.height]);
    await page.evaluate(() => { Object.assign(document.getElementById('frame').style, { width: '', height: '' }); });
    await page.waitForFunction(() => window.volutrix.stats().notice === '');
    assert.deepEqual(page.vxErrors, [], `${side} at ${scale}`);
    await page.close();
  }

  // A large page that fits, then the small one again: what the large one
  // took is given back to the module's allocator.
  const page = await open('?cycles=1', { width: 400, height: 300 });
  await settle(page, 1);
  const small = await page.evaluate(() => window.volutrix.bytesInUse());
  await page.evaluate(() => { Object.assign(document.getElementById('frame').style, { width: '5000px', height: '5000px' }); });
  await clientReported(page);
  await page.waitForFunction(() => document.getElementById('client').width > 4900);
  const large = await page.evaluate(() => window.volutrix.bytesInUse());
  await page.evaluate(() => { Object.assign(document.getElementById('frame').style, { width: '', height: '' }); });
  await clientReported(page);
  const again = await page.evaluate(() => window.volutrix.bytesInUse());
  console.log(`browser: allocator holds ${(small / 2 ** 20).toFixed(1)} MiB at 400x300, ` +
              `${(large / 2 ** 20).toFixed(1)} MiB at 5000x5000, ${(again / 2 ** 20).toFixed(1)} MiB back at 400x300`);
  assert.ok(large > small + 3 * 5000 * 5000 * 4 * 0.9, 'the large page had its canvas and surfaces');
  assert.ok(again < small + (4 << 20), 'and gave them back');
  assert.equal(await stats(page).then((s) => s.notice), '');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

// --- typed curves -------------------------------------------------------------

async function typeInto(page, selector, text) {
  await page.$eval(selector, (e) => { e.value = ''; });
  await page.type(selector, text);
}

test('a curve typed in the Custom Curve panel is the renderer\'s --kappa and --tau, pixel for pixel', async () => {
  const page = await open('', { hold: true });
  await chooseMenu(page, 'Types', 'Custom Curve...');
  await page.waitForSelector('#custom-curve[open]');
  await typeInto(page, '#kappa', '1 + a*sin(s)');
  await typeInto(page, '#tau', 'b*cos(2*s) - c');
  await typeInto(page, '#a-value', '0.5');
  await typeInto(page, '#b-value', '0.8');
  await typeInto(page, '#c-value', '0.25');
  await page.click('#custom-ok');
  await page.waitForFunction(() => !document.getElementById('custom-curve').open);
  assert.ok((await marks(page)).includes('Custom Curve...'));
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 1);
  const canvas = await canvasPixels(page);
  assertSamePicture(canvas, rendered(canvas.width, canvas.height, await displayOptions(page),
    ['--kappa', '1 + a*sin(s)', '--tau', 'b*cos(2*s) - c', '--param', 'a=0.5', '--param', 'b=0.8', '--param', 'c=0.25']),
  'typed curve');

  // Set Values on the typed curve: the renderer's --steps, --width and --step-size.
  await chooseMenu(page, 'Parameters', 'Set Values...');
  await page.waitForSelector('#set-values[open]');
  await typeInto(page, '#value-steps', '400');
  await typeInto(page, '#value-width', '0.15');
  await typeInto(page, '#value-step-size', '0.05');
  await page.click('#values-ok');
  await page.waitForFunction(() => !document.getElementById('set-values').open);
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 2);
  const set = await canvasPixels(page);
  assertSamePicture(set, rendered(set.width, set.height, await displayOptions(page),
    ['--kappa', '1 + a*sin(s)', '--tau', 'b*cos(2*s) - c', '--param', 'a=0.5', '--param', 'b=0.8', '--param', 'c=0.25',
     '--steps', '400', '--width', '0.15', '--step-size', '0.05', '--cycles', '2']), 'set values');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('the panel says why a curve is refused, marks the character, and Cancel puts back the curve from before', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  const before = await canvasPixels(page);
  await chooseMenu(page, 'Types', 'Custom Curve...');
  await page.waitForSelector('#custom-curve[open]');
  const cases = [
    { field: '#kappa', text: 'sin(s', line: '#kappa-error', says: /missing closing parenthesis at position 6/, mark: 's' },
    { field: '#tau', text: '2 $ s', line: '#tau-error', says: /position 3/, mark: '$' },
    { field: '#kappa', text: 'ln(s-3)', line: '#value-error',
      says: /\u03ba\(s\) is not a finite number \(nan\) at s = 0\.1.* \(step 1\): the curve is not applied/ },
  ];
  for (const c of cases) {
    await typeInto(page, '#kappa', '1');
    await typeInto(page, '#tau', '0');
    await typeInto(page, c.field, c.text);
    // The panel checks as each character arrives, so the reason for a text typed halfway may
    // show first: wait for the whole text's reason (the assertion below names what showed).
    await page.waitForFunction((line, source, flags) => new RegExp(source, flags).test(
      document.querySelector(line).textContent), { timeout: 5000 }, c.line, c.says.source, c.says.flags)
      .catch(() => {});
    const shown = await page.$eval(c.line, (e) => ({ text: e.textContent, mark: e.querySelector('mark')?.textContent }));
    assert.match(shown.text, c.says, c.text);
    if (c.mark) assert.equal(shown.mark, c.mark, c.text);
  }
  // Set Values refuses a Number of Steps out of its range, with the desktop's words.
  await page.click('#custom-cancel');
  await chooseMenu(page, 'Parameters', 'Set Values...');
  await page.waitForSelector('#set-values[open]');
  await typeInto(page, '#value-steps', '5');
  await page.click('#values-ok');
  assert.match(await page.$eval('#value-steps-error', (e) => e.textContent), /10 to 32767|from 10/);
  assert.equal(await page.$eval('#set-values', (e) => e.open), true);
  await page.click('#values-cancel');
  assert.ok((await marks(page)).includes('1: Pseudobaseball'), 'the curve from before the panel');
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 2);
  const after = await canvasPixels(page);
  assertSamePicture(after, rendered(after.width, after.height, await displayOptions(page), ['--cycles', '2']), 'cancelled');
  assert.equal(before.width, after.width);
  await page.close();
});

// --- direct handling ----------------------------------------------------------

test('Alt and a letter opens every entry of the bar, those without a mnemonic of their own too', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  for (const [letter, entry, first] of [['f', 'File', 'Show Current Params'], ['t', 'Types', '1: Pseudobaseball'],
                                        ['v', 'View', 'Two Color'], ['p', 'Parameters', 'Number of Steps'],
                                        ['e', 'Edit', 'Undo'], ['h', 'Help', 'About']]) {
    await page.keyboard.down('Alt');
    await page.keyboard.press(letter);
    await page.keyboard.up('Alt');
    const seen = await page.evaluate(() => ({
      open: document.querySelector('#menubar > .entry > button.open')?.textContent,
      focused: document.activeElement.querySelector('.label')?.textContent,
    }));
    assert.deepEqual(seen, { open: entry, focused: first }, letter);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
  }
  const underlined = await page.evaluate(() => Array.from(document.querySelectorAll('#menubar > .entry > button u'))
    .map((u) => u.textContent));
  assert.deepEqual(underlined, ['F', 'T', 'V', 'P', 'E', 'H']);
  await page.close();
});

test('on a phone every menu target is at least 44 CSS pixels and every sub-menu stays on the screen', async () => {
  const page = await open('?cycles=1', { width: 390, height: 844, scale: 3, touch: true });
  await settle(page, 1);
  const entries = await page.$$eval('#menubar > .entry > button', (bs) => bs.map((b) => b.textContent));
  for (const entry of entries) {
    await chooseMenu(page, entry);
    const subs = await page.$$eval('#menubar > .entry > button.open + [role="menu"] > .item > button[aria-haspopup]',
                                   (bs) => bs.map((b) => b.querySelector('.label').textContent));
    for (const sub of [null, ...subs]) {
      if (sub) {
        await page.evaluate((text) => Array.from(document.querySelectorAll(
          '#menubar [role="menu"]:not([hidden]) > .item > button')).find((b) => b.querySelector('.label')
          .textContent === text).click(), sub);
      }
      const boxes = await page.evaluate(() => Array.from(document.querySelectorAll(
        '#menubar [role="menu"]:not([hidden]) > .item > button')).map((b) => {
        const r = b.getBoundingClientRect();
        return { label: b.querySelector('.label').textContent, left: r.left, right: r.right, top: r.top,
                 bottom: r.bottom, height: r.height };
      }));
      for (const b of boxes) {
        assert.ok(b.height >= 44, `${entry} ${sub ?? ''}: ${b.label} is ${b.height} px high`);
        assert.ok(b.left >= 0 && b.right <= 390 && b.top >= 0 && b.bottom <= 844,
                  `${entry} ${sub ?? ''}: ${b.label} at ${b.left}..${b.right} x ${b.top}..${b.bottom}`);
      }
    }
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await page.evaluate(() => document.getElementById('client').focus());
  }
  const bar = await page.$eval('#menubar > .entry > button', (b) => b.getBoundingClientRect().height);
  assert.ok(bar >= 44, `the bar's entries are ${bar} px high`);
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('a frame of a 1440x900 page at twice the density, printed against its 6 ms goal', async () => {
  const page = await open('', { width: 1440, height: 900, scale: 2 });
  await page.waitForFunction(() => window.volutrix.stats().frames >= 20);
  const a = await stats(page);
  await new Promise((r) => setTimeout(r, 4000));
  const b = await stats(page);
  const median = await page.evaluate(() => window.volutrix.medianStepMs());
  const mean = (b.stepMs - a.stepMs) / (b.steps - a.steps);
  const copying = (b.presentMs - a.presentMs) / (b.frames - a.frames);
  console.log(`browser: 1440x900 at 2x (a ${b.client} canvas): ${median.toFixed(2)} ms a frame (median; mean ` +
              `${mean.toFixed(2)} ms over ${b.steps - a.steps} frames), ${copying.toFixed(2)} ms of it the canvas's copy`);
  // The goal is 6 ms; a frame time swings by a millisecond with what else the machine does, so
  // the test prints the figure against the goal and fails only well past it (a frame that
  // cleared and copied the whole screen-sized canvas took 11.6 ms), and only on a machine with
  // cores to spare.
  console.log(`browser: ${median < 6 ? 'within' : 'beyond'} the 6 ms goal`);
  if (loadavg()[0] > cpus().length / 2) {
    console.log(`browser: the machine is busy (load ${loadavg()[0].toFixed(1)}): the 9 ms bound is not checked`);
  } else {
    assert.ok(median < 9, `${median.toFixed(2)} ms a frame`);
  }
  await page.close();
});

test('Save Picture downloads the canvas as a PNG, and Copy Picture puts the same on the clipboard', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  const canvas = await canvasPixels(page);
  const folder = mkdtempSync(join(tmpdir(), 'volutrix-download-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
  const finished = new Promise((resolve) => cdp.on('Browser.downloadProgress', (e) => {
    if (e.state === 'completed') resolve();
  }));
  await chooseMenu(page, 'File', 'Save Picture...');
  await page.waitForFunction(() => document.getElementById('picture-size').open);
  // The size asked for is the window's unless it is changed.
  assert.deepEqual(await page.$$eval('#picture-size input', (f) => f.map((i) => Number(i.value))),
                   [canvas.width, canvas.height]);
  await page.click('#picture-save');
  await finished;
  const saved = PNG.sync.read(readFileSync(join(folder, 'volutrix.png')));
  assertSamePicture(canvas, saved, 'saved picture');
  rmSync(folder, { recursive: true, force: true });

  await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-write',
                                                                     'clipboard-sanitized-write']);
  await page.bringToFront();
  await chooseMenu(page, 'File', 'Copy Picture');
  await page.waitForFunction(() => window.volutrix.stats().copied === 1 || window.volutrix.stats().notice !== '');
  assert.equal((await stats(page)).notice, '');
  const copied = await page.evaluate(async () => {
    const [item] = await navigator.clipboard.read();
    const bytes = new Uint8Array(await (await item.getType('image/png')).arrayBuffer());
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  });
  assertSamePicture(canvas, PNG.sync.read(Buffer.from(copied, 'base64')), 'copied picture');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('Save Picture at a chosen size is the renderer\'s picture at that client size; a size beyond 4096 is refused', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  const folder = mkdtempSync(join(tmpdir(), 'volutrix-download-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
  let finished = null;
  cdp.on('Browser.downloadProgress', (e) => { if (e.state === 'completed') finished(); });
  const display = await displayOptions(page);
  const setSize = async (width, height) => {
    await chooseMenu(page, 'File', 'Save Picture...');
    await page.waitForFunction(() => document.getElementById('picture-size').open);
    for (const [id, value] of [['#picture-width', width], ['#picture-height', height]]) {
      await page.$eval(id, (f, v) => { f.value = v; }, String(value));
    }
    await page.click('#picture-save');
  };
  // Taller than wide, wider than the page, and the largest.
  for (const [width, height] of [[300, 777], [1500, 500], [4096, 4096]]) {
    const done = new Promise((resolve) => { finished = resolve; });
    const began = Date.now();
    await setSize(width, height);
    await done;
    if (width === 4096) console.log(`browser: a ${width}x${height} picture drawn and saved in ${Date.now() - began} ms`);
    const saved = PNG.sync.read(readFileSync(join(folder, 'volutrix.png')));
    const picture = { width: saved.width, height: saved.height, data: saved.data };
    assertSamePicture(picture, rendered(width, height, display, []), `${width}x${height}`);
    rmSync(join(folder, 'volutrix.png'));
  }
  await setSize(4097, 100);
  assert.match(await page.$eval('#picture-error', (e) => e.textContent), /whole numbers from 1 to 4096/);
  assert.ok(await page.$eval('#picture-size', (d) => d.open), 'the size stays to be corrected');
  await page.click('#picture-cancel');
  assert.equal((await stats(page)).saved, 3);
  rmSync(folder, { recursive: true, force: true });
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('the wheel dollies smoothly: a touchpad\'s small scrolls add up to the notches of a wheel', async () => {
  const at = [300, 250];
  const still = await pictureAfter(async () => {});
  const towards = await pictureAfter(wheel(at, -200));
  assert.notDeepEqual(towards, still);
  assert.notDeepEqual(await pictureAfter(wheel(at, 200)), towards, 'away');
  assert.deepEqual(await pictureAfter(wheel(at, ...Array(20).fill(-10))), towards, 'twenty small scrolls');
  assert.notDeepEqual(await pictureAfter(wheel(at, -10)), still, 'one small scroll');
});

test('the left button dragged turns the view, by mouse or finger alike; held still it is the classic press', async () => {
  const at = [300, 250];
  const path = Array.from({ length: 10 }, (_, k) => [at[0] + 12 * (k + 1), at[1] + 5 * (k + 1)]);
  const byMouse = (points) => async (page) => {
    await page.mouse.move(...at);
    await page.mouse.down();
    for (const p of points) await page.mouse.move(...p);
    await page.mouse.up();
  };
  const still = await pictureAfter(async () => {});
  const click = await pictureAfter(async (page) => page.mouse.click(...at));
  const dragged = await pictureAfter(byMouse(path));
  assert.notDeepEqual(dragged, still);
  assert.notDeepEqual(dragged, click, 'a drag is no press');
  assert.deepEqual(await pictureAfter(byMouse([[at[0] + 3, at[1] - 2]])), click, 'moved within 3 pixels');
  // A finger, once past the tap's 10 pixels, drags as the mouse does.
  assert.deepEqual(await pictureAfter(async (page) => {
    await touches(page, 'touchStart', [at]);
    for (const p of path) await touches(page, 'touchMove', [p]);
    await touches(page, 'touchEnd', []);
  }), dragged, 'by finger');
});

// --- curve files and the share link -------------------------------------------

test('the address holds the curve and view: a copied link opens the same picture, a damaged one the classic start', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  const entries = await page.evaluate(() => window.history.length);
  await page.focus('#client');
  await page.keyboard.type('3kk ');
  await page.evaluate(() => window.volutrix.allowCycles(2));
  await settle(page, 2);
  await page.waitForFunction(() => location.hash.startsWith('#curve=') && !window.volutrix.stats().requested);
  await new Promise((r) => setTimeout(r, 600));
  const link = await page.evaluate(() => location.href);
  const shown = await canvasPixels(page);
  const history = await page.evaluate(() => window.history.length);
  await page.close();
  assert.equal(history, entries, 'no history entry per change');

  const again = await browser.newPage();
  await again.setViewport({ width: 800, height: 600 });
  await again.goto(link, { waitUntil: 'load' });
  // The link's curve is drawn as it is opened: a still view asks for no cycle.
  await again.waitForFunction(() => window.volutrix && window.volutrix.stats().ready &&
                              window.volutrix.stats().frames >= 1 && !window.volutrix.stats().requested);
  const reopened = await canvasPixels(again);
  // And the link's text is a curve file: the renderer draws the same from it.
  const dir = mkdtempSync(join(tmpdir(), 'volutrix-link-'));
  writeFileSync(join(dir, 'link.volutrix'),
                Buffer.from(new URL(link).hash.slice(7).replace(/-/g, '+').replace(/_/g, '/'), 'base64'));
  assertSamePicture(reopened, rendered(reopened.width, reopened.height, await displayOptions(again),
                                       ['--curve', join(dir, 'link.volutrix')]), 'the link\'s curve file');
  rmSync(dir, { recursive: true, force: true });
  assertSamePicture(reopened, shown, 'reopened link');
  assert.ok((await marks(again)).includes('3: Vortex'));
  await again.close();

  const damaged = await open('?cycles=1#curve=eyJub3QiOiJhIGN1cnZlIn0');
  await settle(damaged, 1);
  const said = await damaged.$eval('#notice', (e) => (e.hidden ? '' : e.textContent));
  assert.match(said, /The curve file in the address.*The classic start is shown instead\./);
  const canvas = await canvasPixels(damaged);
  assertSamePicture(canvas, rendered(canvas.width, canvas.height, await displayOptions(damaged), []), 'classic start');
  await damaged.close();
});

test('a gallery file opened in the page is the renderer\'s --curve, pixel for pixel, and Save Curve As gives it back', async () => {
  const file = resolve(site, '..', '..', 'resources', 'curves', '08-trefoil.volutrix');
  const page = await open('', { hold: true });
  const [chooser] = await Promise.all([page.waitForFileChooser(), chooseMenu(page, 'File', 'Open Curve...')]);
  await chooser.accept([file]);
  await page.waitForFunction(() => window.volutrix.stats().curveRefused === '' &&
                             document.querySelector('#menubar [aria-checked="true"]') !== null);
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 1);
  const canvas = await canvasPixels(page);
  assertSamePicture(canvas, rendered(canvas.width, canvas.height, await displayOptions(page), ['--curve', file]),
                    'trefoil');
  // Save Curve As... downloads the curve and view, which draw the same again.
  const folder = mkdtempSync(join(tmpdir(), 'volutrix-download-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
  const finished = new Promise((resolve) => cdp.on('Browser.downloadProgress', (e) => {
    if (e.state === 'completed') resolve();
  }));
  await chooseMenu(page, 'File', 'Save Curve As...');
  await finished;
  assertSamePicture(canvas, rendered(canvas.width, canvas.height, await displayOptions(page),
                                     ['--curve', join(folder, 'curve.volutrix'), '--cycles', '0']), 'saved curve');
  rmSync(folder, { recursive: true, force: true });
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('a curve file dropped on the picture opens as Open Curve opens it; a damaged one is named and changes nothing', async () => {
  const folder = resolve(site, '..', '..', 'resources', 'curves');
  const file = join(folder, '08-trefoil.volutrix');
  const drop = (page, name, text) => page.$eval('#client', (canvas, fileName, content) => {
    const data = new DataTransfer();
    data.items.add(new File([content], fileName, { type: 'application/json' }));
    for (const type of ['dragenter', 'dragover', 'drop']) {
      canvas.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true }));
    }
  }, name, text);
  const page = await open('', { hold: true });
  await drop(page, 'broken.volutrix', '{"curve": ');
  await page.waitForFunction(() => window.volutrix.stats().curveRefused !== '');
  assert.match((await stats(page)).curveRefused, /broken\.volutrix/);
  await drop(page, '08-trefoil.volutrix', readFileSync(file, 'latin1'));
  await page.waitForFunction(() => window.volutrix.stats().curveRefused === '' &&
                             document.querySelector('#menubar [aria-checked="true"]') !== null);
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 1);
  const canvas = await canvasPixels(page);
  assertSamePicture(canvas, rendered(canvas.width, canvas.height, await displayOptions(page), ['--curve', file]),
                    'dropped trefoil');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('Types > Gallery has every curve file of the gallery, each the renderer\'s --curve of it, its name on the tab', async () => {
  const folder = resolve(site, '..', '..', 'resources', 'curves');
  const files = (await import('node:fs')).readdirSync(folder).filter((f) => f.endsWith('.volutrix')).sort();
  const page = await open('', { hold: true });
  const names = await page.evaluate(() => {
    const gallery = Array.from(document.querySelectorAll('#menubar [role="menu"] > .item'))
      .find((item) => item.querySelector(':scope > button .label').textContent === 'Gallery');
    return Array.from(gallery.querySelectorAll(':scope > [role="menu"] .label')).map((l) => l.textContent);
  });
  assert.equal(names.length, files.length, names.join(', '));
  await page.close();
  // The first and the last, each in a page of its own, drawn as the renderer
  // draws their files (of those with a curve of their own: a Random one
  // without a seed is a new walk each time).
  const fixed = files.map((f, k) => k).filter((k) => JSON.parse(readFileSync(join(folder, files[k]), 'utf8'))
    .curve.family !== 'random');
  for (const k of [fixed[0], fixed[fixed.length - 1]]) {
    const one = await open('', { hold: true });
    await chooseMenu(one, 'Types', 'Gallery', names[k]);
    await one.waitForFunction(() => !window.volutrix.stats().requested);
    await one.evaluate(() => window.volutrix.allowCycles(1));
    // A still view is drawn as it opens and asks for no cycle.
    await one.waitForFunction(() => !window.volutrix.stats().requested);
    await new Promise((r) => setTimeout(r, 200));
    const cycles = (await stats(one)).cycles;
    const canvas = await canvasPixels(one);
    assertSamePicture(canvas, rendered(canvas.width, canvas.height, await displayOptions(one),
                                       ['--curve', join(folder, files[k]), '--cycles', String(cycles)]), files[k]);
    await one.waitForFunction((name) => document.title === `${name} \u2013 Volutrix`, {}, names[k]);
    assert.deepEqual(one.vxErrors, []);
    await one.close();
  }
});

// The identifier of a menu command the page shows, by its label.
const commandId = (page, label) => page.evaluate((text) => Array.from(document.querySelectorAll('#menubar [data-id]'))
  .find((b) => b.querySelector('.label').textContent === text).dataset.id, label);

// Chooses each menu path in turn, each taken before the next.
async function chooseAll(page, paths) {
  for (const path of paths) {
    await chooseMenu(page, ...path);
    await page.waitForFunction(() => !window.volutrix.stats().requested);
  }
}

// The renderer's standard output for these options (its --close line).
const renderedLine = (options) => execFileSync(render, [...options, '--cycles', '0', '--csv', '/dev/null'],
                                               { encoding: 'latin1' }).trim();

test('the integrator and the ribbon frame chosen in the page draw as the renderer\'s options do, pixel for pixel', async () => {
  const frame = ['View', 'Ribbon Frame'];
  for (const [what, keys, paths, options, checked] of [
    ['accurate', '', [['Parameters', 'Integrator', 'Accurate']], ['--integrator', 'accurate'], ['Accurate', 'Frenet']],
    ['rotation-minimising', '4', [[...frame, 'Rotation-minimising']], ['--keys', '4', '--ribbon-frame', 'rotation-minimising'],
     ['Classic', 'Rotation-minimising']],
    ['accurate, rotation-minimising, seam closed', '',
     [['Parameters', 'Integrator', 'Accurate'], [...frame, 'Rotation-minimising'], [...frame, 'Close the Seam']],
     ['--integrator', 'accurate', '--ribbon-frame', 'rotation-minimising', '--command', 'Close the Seam'],
     ['Accurate', 'Rotation-minimising', 'Close the Seam']],
    ['inflections marked', '5', [[...frame, 'Mark Inflections']], ['--keys', '5', '--command', 'Mark Inflections'],
     ['Classic', 'Frenet', 'Mark Inflections']],
    ['back to classic and Frenet', '', [['Parameters', 'Integrator', 'Accurate'], [...frame, 'Rotation-minimising'],
     ['Parameters', 'Integrator', 'Classic'], [...frame, 'Frenet']], [], ['Classic', 'Frenet']],
  ]) {
    const page = await open('', { hold: true });
    if (keys) { await page.focus('#client'); await page.keyboard.type(keys); }
    await chooseAll(page, paths);
    await page.evaluate(() => window.volutrix.allowCycles(1));
    await settle(page, 1);
    const canvas = await canvasPixels(page);
    assertSamePicture(canvas, rendered(canvas.width, canvas.height, await displayOptions(page), options), what);
    const shown = await marks(page);
    for (const mark of checked) assert.ok(shown.includes(mark), `${what}: ${mark} is checked (${shown.join(', ')})`);
    assert.deepEqual(page.vxErrors, [], what);
    await page.close();
  }
});

// The Custom Curve panel set to these functions and parameters, applied.
async function typeCurve(page, kappa, tau, a, b) {
  await chooseMenu(page, 'Types', 'Custom Curve...');
  await page.waitForSelector('#custom-curve[open]');
  await typeInto(page, '#kappa', kappa);
  await typeInto(page, '#tau', tau);
  await typeInto(page, '#a-value', a);
  await typeInto(page, '#b-value', b);
  await page.click('#custom-ok');
  await page.waitForFunction(() => !document.getElementById('custom-curve').open);
}

// Close the Curve's dialog as it shows what it found.
const closingFound = (page) => page.evaluate(() => ({
  value: document.getElementById('closing-value').textContent,
  before: Number(document.getElementById('closing-before').textContent),
  after: Number(document.getElementById('closing-after').textContent),
  ok: !document.getElementById('closing-ok').disabled,
  enabled: Array.from(document.querySelectorAll('input[name="closing"]')).map((e) => !e.disabled),
}));

async function openClosing(page) {
  await chooseMenu(page, 'Parameters', 'Close the Curve...');
  await page.waitForSelector('#close-curve[open]');
  await page.waitForFunction(() => document.getElementById('closing-value').textContent !== '');
  return closingFound(page);
}

test('a typed curve the Classic integrator cannot step keeps the Accurate one, and a box says why', async () => {
  // a/(s - 0.1) is not a number at s = 0.1, which only the Classic integrator samples.
  const page = await open('', { hold: true });
  await chooseMenu(page, 'Parameters', 'Integrator', 'Accurate');
  await typeCurve(page, 'a/(s - 0.1)', 'b', '1', '0.2');
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 1);
  const before = await canvasPixels(page);
  assertSamePicture(before, rendered(before.width, before.height, await displayOptions(page),
    ['--integrator', 'accurate', '--kappa', 'a/(s - 0.1)', '--tau', 'b', '--param', 'a=1', '--param', 'b=0.2']),
  'a/(s - 0.1)');
  await chooseMenu(page, 'Parameters', 'Integrator', 'Classic');
  await page.waitForSelector('#box[open]');
  assert.match(await page.$eval('#box-text', (e) => e.textContent), /^The integrator stays Accurate: κ\(s\) is .* with the Classic integrator\.$/);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('box').open);
  const shown = await marks(page);
  assert.ok(shown.includes('Accurate') && !shown.includes('Classic'), shown.join(', '));
  await page.waitForFunction(() => !window.volutrix.stats().requested);
  assertSamePicture(await canvasPixels(page), before, 'the picture stays');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('Close the Curve in the page finds the renderer\'s --close value to every digit, and OK draws the closed curve', async () => {
  const curve = ['--integrator', 'accurate', '--kappa', 'a + s/10', '--tau', 'b', '--param', 'a=0.5', '--param', 'b=0.3'];
  const page = await open('', { hold: true });
  await chooseMenu(page, 'Parameters', 'Integrator', 'Accurate');
  await typeCurve(page, 'a + s/10', 'b', '0.5', '0.3');
  // It opens on a, searched at once, as Brent's method finds it on the desktop.
  const byA = await openClosing(page);
  const lineA = renderedLine([...curve, '--close', 'a']);
  assert.equal(byA.value, lineA);
  assert.deepEqual(byA.enabled, [true, true, true, true]);
  assert.ok(byA.ok && byA.after < byA.before, `the gap ${byA.before} becomes ${byA.after}`);
  // Another parameter, chosen in the dialog, is searched anew.
  for (const [id, name] of [['#closing-b', 'b'], ['#closing-steps', 'steps']]) {
    await page.click(id);
    await page.waitForFunction((start) => document.getElementById('closing-value').textContent.startsWith(start), {},
                               `${name} =`);
    assert.equal((await closingFound(page)).value, renderedLine([...curve, '--close', name]), name);
  }
  // Back to a, and OK: the picture is the renderer's with --close a.
  await page.click('#closing-a');
  await page.waitForFunction((line) => document.getElementById('closing-value').textContent === line, {}, lineA);
  await page.click('#closing-ok');
  await page.waitForFunction(() => !document.getElementById('close-curve').open);
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 1);
  const closed = await canvasPixels(page);
  assertSamePicture(closed, rendered(closed.width, closed.height, await displayOptions(page), [...curve, '--close', 'a']),
                    'closed by a');

  // On a family only the Number of Steps applies; Cancel changes nothing.
  await page.focus('#client');
  await page.keyboard.type('2');
  const helixSteps = await openClosing(page);
  assert.deepEqual(helixSteps.enabled, [false, false, false, true]);
  assert.equal(helixSteps.value, renderedLine(['--integrator', 'accurate', '--keys', '2', '--close', 'steps']));
  await page.click('#closing-cancel');
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 2);
  const helix = await canvasPixels(page);
  assertSamePicture(helix, rendered(helix.width, helix.height, await displayOptions(page),
                                    ['--integrator', 'accurate', '--keys', '2', '--cycles', '2']), 'cancelled');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('a curve with cos(s) in it closes on the renderer\'s value but for the last bits of the browser\'s cosines', async () => {
  // The browser's cos rounds the last bit of some 3 % of its values the
  // other way from the desktop's: the gap's flat bottom moves by some 1e-9.
  const curve = ['--kappa', 'a + cos(s)', '--tau', 'b', '--param', 'a=0.5', '--param', 'b=0.3'];
  const page = await open('', { hold: true });
  await typeCurve(page, 'a + cos(s)', 'b', '0.5', '0.3');
  const found = await openClosing(page);
  const line = renderedLine([...curve, '--close', 'a']);
  const value = (text) => Number(text.replace(/^a = /, ''));
  assert.ok(Math.abs(value(found.value) - value(line)) <= 1e-8 * Math.abs(value(line)), `${found.value} against ${line}`);
  await page.click('#closing-ok');
  await page.waitForFunction(() => !document.getElementById('close-curve').open);
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 1);
  const closed = await canvasPixels(page);
  assertSamePicture(closed, rendered(closed.width, closed.height, await displayOptions(page), [...curve, '--close', 'a']),
                    'closed with cos');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('Undo and Redo put back the exact pictures of the curve before and after each change, by menu and by key', async () => {
  const page = await open('', { hold: true });
  await page.focus('#client');
  const step = async (n, act) => {
    await act();
    await page.evaluate(() => window.volutrix.allowCycles(1));
    await settle(page, n);
    return canvasPixels(page);
  };
  // The tumble held still, then three changes: a family, the integrator, the numbers.
  const start = await step(1, () => page.keyboard.type(' '));
  const phone = await step(2, () => page.keyboard.type('4'));
  const accurate = await step(3, () => chooseMenu(page, 'Parameters', 'Integrator', 'Accurate'));
  const narrower = await step(4, () => page.keyboard.type('w'));
  assertSamePicture(accurate, rendered(accurate.width, accurate.height, await displayOptions(page),
                                       ['--keys', ' 4', '--integrator', 'accurate']), 'before the undos');
  const undo = () => chooseMenu(page, 'Edit', 'Undo');
  const redo = () => chooseMenu(page, 'Edit', 'Redo');
  const key = (combination) => async () => {
    await page.focus('#client');
    await page.keyboard.down('Control');
    if (combination === 'redo') await page.keyboard.down('Shift');
    await page.keyboard.press('z');
    if (combination === 'redo') await page.keyboard.up('Shift');
    await page.keyboard.up('Control');
  };
  let n = 4;
  for (const [what, act, expected, checked] of [
    ['undo the width', undo, accurate, 'Accurate'], ['undo the integrator', key('undo'), phone, 'Classic'],
    ['undo the family', undo, start, '1: Pseudobaseball'], ['redo the family', redo, phone, '4: Phone-cord'],
    ['redo the integrator', key('redo'), accurate, 'Accurate'], ['redo the width', redo, narrower, 'Accurate'],
  ]) {
    assertSamePicture(await step(++n, act), expected, what);
    assert.ok((await marks(page)).includes(checked), `${what}: ${checked} is checked`);
  }
  // Nothing more to redo: nothing is built, and the picture stays.
  await redo();
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await page.waitForFunction(() => !window.volutrix.stats().requested);
  assert.equal((await stats(page)).cycles, n, 'nothing to redo: no cycle');
  assertSamePicture(await canvasPixels(page), narrower, 'nothing to redo');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('a word typed in the Custom Curve panel is one step to undo, and the open panel follows the undo', async () => {
  const page = await open();
  await chooseMenu(page, 'Types', 'Custom Curve...');
  await page.waitForSelector('#custom-curve[open]');
  const kappaBefore = await page.$eval('#kappa', (e) => e.value);
  await page.$eval('#kappa', (e) => { e.value = ''; });
  // Slow enough for the picture to follow most keys, all within one gesture.
  await page.type('#kappa', '1 + 0.5*sin(s)', { delay: 40 });
  await page.waitForFunction(() => document.querySelector('#menubar [aria-checked="true"] .label')?.textContent ===
                             'Custom Curve...');
  await new Promise((r) => setTimeout(r, 300));
  await chooseMenu(page, 'Edit', 'Undo');
  await page.waitForFunction(() => Array.from(document.querySelectorAll('#menubar [aria-checked="true"] .label'))
    .some((l) => l.textContent === '1: Pseudobaseball'));
  assert.equal(await page.$eval('#kappa', (e) => e.value), kappaBefore);
  // The keys stay with the picture: Ctrl+Shift+Z there redoes.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'client');
  await page.keyboard.down('Control');
  await page.keyboard.down('Shift');
  await page.keyboard.press('z');
  await page.keyboard.up('Shift');
  await page.keyboard.up('Control');
  await page.waitForFunction(() => document.getElementById('kappa').value === '1 + 0.5*sin(s)');
  assert.ok((await marks(page)).includes('Custom Curve...'));
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('Fit Whole Ribbon, by menu or by its key f, is the renderer\'s fitted view', async () => {
  for (const [what, act] of [
    ['menu', (page) => chooseMenu(page, 'View', 'Fit Whole Ribbon')],
    ['key', async (page) => { await page.focus('#client'); await page.keyboard.type('f'); }],
  ]) {
    const page = await open('', { hold: true });
    await page.focus('#client');
    await page.keyboard.type('4');
    await act(page);
    await page.evaluate(() => window.volutrix.allowCycles(1));
    await settle(page, 1);
    const canvas = await canvasPixels(page);
    assertSamePicture(canvas, rendered(canvas.width, canvas.height, await displayOptions(page),
                                       ['--keys', '4', '--command', 'Fit Whole Ribbon']), what);
    assert.deepEqual(page.vxErrors, [], what);
    await page.close();
  }
});

test('a share link keeps the integrator and the ribbon frame: it reopens the same picture, and a classic link has neither', async () => {
  const page = await open('', { hold: true });
  await page.focus('#client');
  await page.keyboard.type(' 5');
  await chooseAll(page, [['Parameters', 'Integrator', 'Accurate'], ['View', 'Ribbon Frame', 'Rotation-minimising'],
                         ['View', 'Ribbon Frame', 'Mark Inflections']]);
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 1);
  const linkText = () => page.evaluate(() => atob(location.hash.slice(7).replace(/-/g, '+').replace(/_/g, '/')));
  // The address follows the page a little after each frame: the link of the
  // picture shown is the one that no longer changes.
  let link = '';
  for (let seen = ''; ; seen = link) {
    await new Promise((r) => setTimeout(r, 700));
    link = await page.evaluate(() => location.href);
    if (link === seen && link.includes('#curve=')) break;
  }
  const text = JSON.parse(await linkText());
  assert.equal(text.curve.integrator, 'accurate');
  assert.equal(text.view.ribbonFrame, 'rotation-minimising');
  assert.equal(text.view.markInflections, true);
  const shown = await canvasPixels(page);

  const again = await browser.newPage();
  await again.setViewport({ width: 800, height: 600 });
  await again.goto(link, { waitUntil: 'load' });
  await again.waitForFunction(() => window.volutrix && window.volutrix.stats().ready &&
                              window.volutrix.stats().frames >= 1 && !window.volutrix.stats().requested);
  assertSamePicture(await canvasPixels(again), shown, 'reopened link');
  const reopened = await marks(again);
  for (const mark of ['Accurate', 'Rotation-minimising', 'Mark Inflections']) assert.ok(reopened.includes(mark), mark);
  await again.close();

  // The classic choices again: the link is as an older page wrote it.
  await chooseAll(page, [['Parameters', 'Integrator', 'Classic'], ['View', 'Ribbon Frame', 'Frenet'],
                         ['View', 'Ribbon Frame', 'Mark Inflections']]);
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 2);
  await page.waitForFunction(() => !atob(location.hash.slice(7).replace(/-/g, '+').replace(/_/g, '/'))
    .includes('"markInflections"'));
  const classic = JSON.parse(await linkText());
  assert.equal(classic.curve.integrator, undefined);
  assert.deepEqual([classic.view.ribbonFrame, classic.view.closeSeam, classic.view.markInflections],
                   [undefined, undefined, undefined]);
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('the view\'s added commands work in the page as in the renderer: a white background, orthographic, along an axis', async () => {
  const page = await open('', { hold: true });
  const ids = [];
  for (const path of [['View', 'Background', 'White'], ['View', 'Projection', 'Orthographic'],
                      ['View', 'Look Along', 'First Principal Axis']]) {
    await chooseMenu(page, ...path);
    await page.waitForFunction(() => !window.volutrix.stats().requested);
    ids.push('--command', await page.evaluate((label) => Array.from(document.querySelectorAll('#menubar [data-id]'))
      .find((b) => b.querySelector('.label').textContent === label).dataset.id, path.at(-1)));
  }
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 1);
  const canvas = await canvasPixels(page);
  assertSamePicture(canvas, rendered(canvas.width, canvas.height, await displayOptions(page), ids), 'view commands');
  assert.ok((await marks(page)).includes('White') && (await marks(page)).includes('Orthographic'));
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

// --- studying the frame ---------------------------------------------------------

// Chooses an item of View > Show, by its label.
const showMark = (page, label) => chooseMenu(page, 'View', 'Show', label);

// Moves the panel's s* slider to `sample`, as a drag of it does.
const slideTo = (page, sample) => page.$eval('#study-slider', (slider, i) => {
  slider.value = String(i);
  slider.dispatchEvent(new Event('input', { bubbles: true }));
}, sample);

const study = (page) => page.evaluate(() => window.volutrix.study());

test('the frame\'s marks at s* are the renderer\'s --at and --show, pixel for pixel; [ and ] step s*', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  await page.focus('#client');
  await page.keyboard.type('2');
  await chooseMenu(page, 'View', 'Study the Frame...');
  for (const label of ['Frame Arrows (T, N, B)', 'Osculating Circle', 'Osculating Plane']) await showMark(page, label);
  assert.ok((await marks(page)).includes('Osculating Circle'));
  // The Helix is built at the next cycle: the panel follows it.
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 2);
  await page.waitForFunction(() => window.volutrix.study().count === 125);
  await slideTo(page, 31);
  await page.focus('#client');
  await page.keyboard.type('[');
  await page.waitForFunction(() => window.volutrix.study().sample !== 31);
  let shown = await study(page);
  assert.equal(shown.sample, 30);
  assert.equal(shown.shown, 7);
  assert.ok(shown.panel && shown.plot);
  assert.match(shown.values, /^s\* = 3 {3}\(sample 30 of 125\)\n\u03ba\(s\*\) = 1\n\u03c4\(s\*\) = 1\n/);
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 3);
  const canvas = await canvasPixels(page);
  const display = await displayOptions(page);
  const plain = rendered(canvas.width, canvas.height, display, ['--keys', '2', '--cycles', '3']);
  assertSamePicture(canvas, rendered(canvas.width, canvas.height, display, ['--keys', '2', '--cycles', '3',
                                     '--at', shown.at, '--show', 'frame,circle,plane']), 'marks at s*');
  let differing = 0;
  for (let p = 0; p < canvas.width * canvas.height; ++p) if (canvas.data[p * 4] !== plain.data[p * 4]) ++differing;
  assert.ok(differing > 500, `the marks change ${differing} pixels`);

  // The indicatrices are drawn on their sphere in the panel, not in the picture.
  await showMark(page, 'Indicatrices');
  await page.waitForFunction(() => !document.getElementById('study-sphere').hidden);
  const sphere = await page.$eval('#study-sphere', (c) => {
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const seen = { t: 0, n: 0, b: 0 };
    for (let i = 0; i < d.length; i += 4) {
      if (d[i] === 230 && d[i + 1] === 30 && d[i + 2] === 30) ++seen.t;
      if (d[i] === 40 && d[i + 1] === 90 && d[i + 2] === 255) ++seen.n;
      if (d[i] === 160 && d[i + 1] === 0 && d[i + 2] === 230) ++seen.b;
    }
    return seen;
  });
  assert.ok(sphere.t > 5 && sphere.n > 5 && sphere.b > 5, JSON.stringify(sphere));
  await showMark(page, 'Indicatrices');
  await page.waitForFunction(() => document.getElementById('study-sphere').hidden);

  // Without marks the picture is the classic one again.
  for (const label of ['Frame Arrows (T, N, B)', 'Osculating Circle', 'Osculating Plane']) await showMark(page, label);
  await page.keyboard.type(']');
  await page.waitForFunction(() => window.volutrix.study().sample !== 30);
  shown = await study(page);
  assert.equal(shown.sample, 31);
  assert.equal(shown.shown, 0);
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 4);
  const after = await canvasPixels(page);
  assertSamePicture(after, rendered(after.width, after.height, display, ['--keys', '2', '--cycles', '4']),
                    'no marks');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('the panel\'s numbers and File > Show Curve Numbers are the renderer\'s --numbers', async () => {
  // Two closed curves of the gallery stepped by the classic integrator: the
  // circle, whose samples the page and the renderer step bit for bit alike,
  // and the trefoil, whose band's edges link; its cos(s) may round in the
  // last place otherwise in the browser's math library than in the
  // system's, so its measures agree to 1e-9 and its counts exactly.
  const dir = mkdtempSync(join(tmpdir(), 'volutrix-numbers-'));
  for (const [name, linking, exact] of [['01-circle', 0, true], ['08-trefoil', 9, false]]) {
    const file = join(dir, `${name}.volutrix`);
    const curve = JSON.parse(readFileSync(resolve(site, '..', '..', 'resources', 'curves', `${name}.volutrix`), 'utf8'));
    delete curve.curve.integrator;
    writeFileSync(file, JSON.stringify(curve));
    const page = await open('', { hold: true });
    const [chooser] = await Promise.all([page.waitForFileChooser(), chooseMenu(page, 'File', 'Open Curve...')]);
    await chooser.accept([file]);
    await page.waitForFunction(() => window.volutrix.stats().curveRefused === '' && !window.volutrix.stats().requested);
    await chooseMenu(page, 'View', 'Study the Frame...');
    await page.waitForFunction(() => window.volutrix.study().numbersLines !== '');
    const shown = await study(page);
    const printed = execFileSync(render, ['--curve', file, '--numbers', '--cycles', '0', '--client', '64x64',
                                          '--png', '/dev/null']).toString();
    assert.match(printed, /^closed 1$/m);
    assert.match(printed, new RegExp(`^linking ${linking}$`, 'm'));
    if (exact) {
      assert.equal(shown.numbersLines, printed, name);
    } else {
      const lines = (text) => text.trim().split('\n').map((l) => l.split(' '));
      const [ours, theirs] = [lines(shown.numbersLines), lines(printed)];
      assert.deepEqual(ours.map((l) => l[0]), theirs.map((l) => l[0]), name);
      ours.forEach(([field, value], k) => {
        const [a, b] = [Number(value), Number(theirs[k][1])];
        if (Number.isInteger(b) && !/[.e]/.test(theirs[k][1])) assert.equal(a, b, `${name} ${field}`);
        else assert.ok(Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(b)), `${name} ${field}: ${a} against ${b}`);
      });
    }
    assert.match(shown.numbers, /Linking number/);
    await chooseMenu(page, 'File', 'Show Curve Numbers');
    await page.waitForFunction(() => window.volutrix.study().box !== '');
    assert.equal((await study(page)).box, shown.numbers);
    await page.click('#curve-numbers-ok');
    assert.equal((await study(page)).box, '');
    assert.deepEqual(page.vxErrors, []);
    await page.close();
  }
  rmSync(dir, { recursive: true, force: true });
});

test('the plot shows κ(s) and τ(s) of a typed curve as the renderer\'s --profile gives them, and follows it as it is typed', async () => {
  // The tumble stopped, and each change drawn as it comes.
  const page = await open('?cycles=1');
  await settle(page, 1);
  await page.focus('#client');
  await page.keyboard.type(' ');
  await page.evaluate(() => window.volutrix.allowCycles(-1));
  await chooseMenu(page, 'View', 'Study the Frame...');
  await page.waitForSelector('#study-plot[open]');
  await chooseMenu(page, 'Types', 'Custom Curve...');
  await page.waitForSelector('#custom-curve[open]');
  await typeInto(page, '#kappa', '1 - a*s');
  await typeInto(page, '#tau', 'b');
  await typeInto(page, '#a-value', '0.2');
  await typeInto(page, '#b-value', '0.5');
  // Applied as it is typed: the plot has the curve before OK.
  await page.waitForFunction(() => window.volutrix.studyProfile().tau[1] > 0.49 &&
                             window.volutrix.study().zeros.length === 1);
  await page.click('#custom-ok');
  await page.waitForFunction(() => !document.getElementById('custom-curve').open && !window.volutrix.stats().requested);
  const plotted = await page.evaluate(() => window.volutrix.studyProfile());
  const csv = execFileSync(render, ['--kappa', '1 - a*s', '--tau', 'b', '--param', 'a=0.2', '--param', 'b=0.5',
                                    '--profile', '-', '--client', '64x64', '--png', '/dev/null']).toString();
  const rows = csv.trim().split('\n').slice(1).map((l) => l.split(',').slice(0, 3).map(Number));
  assert.equal(plotted.s.length, rows.length);
  assert.deepEqual([plotted.s, plotted.kappa, plotted.tau], [0, 1, 2].map((k) => rows.map((r) => r[k])));
  // κ = 1 - s/5 changes sign once, at s = 5: one dot there.
  const { zeros } = await study(page);
  assert.ok(Math.abs(zeros[0] - 5) < 0.1, `κ's zero at ${zeros[0]}`);

  // The plot's pixels: κ's red, τ's blue and the marker's dark line.
  const seen = await page.$eval('#study-plot-canvas', (c) => {
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const count = { red: 0, blue: 0, dark: 0 };
    for (let i = 0; i < d.length; i += 4) {
      if (d[i] > 150 && d[i + 1] < 80 && d[i + 2] < 80) ++count.red;
      if (d[i] < 80 && d[i + 1] < 120 && d[i + 2] > 180) ++count.blue;
      if (d[i] < 60 && d[i + 1] < 60 && d[i + 2] < 60) ++count.dark;
    }
    return count;
  });
  assert.ok(seen.red > 200 && seen.blue > 200 && seen.dark > 100, JSON.stringify(seen));

  // A click on the plot moves s* to the sample nearest where it went down.
  const box = await page.$eval('#study-plot-canvas', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  const before = (await study(page)).sample;
  await page.mouse.click(box.x + box.width * 0.6, box.y + box.height / 2);
  await page.waitForFunction((was) => window.volutrix.study().sample !== was, {}, before);
  const picked = await study(page);
  assert.ok(picked.sample > 0 && picked.sample < picked.count - 1, `${picked.sample} of ${picked.count}`);
  assert.equal(picked.values.split('\n')[0], `s* = ${Number((picked.sample * 0.1).toPrecision(6))}   ` +
               `(sample ${picked.sample} of ${picked.count})`);
  // Play moves s* on by the clock; Pause holds it.
  await page.click('#study-play');
  await page.waitForFunction((was) => window.volutrix.study().sample > was + 2, {}, picked.sample);
  await page.click('#study-play');
  const paused = (await study(page)).sample;
  await new Promise((r) => setTimeout(r, 300));
  assert.equal((await study(page)).sample, paused);
  assert.equal(await page.$eval('#study-play', (b) => b.textContent), 'Play');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('a share link keeps s*, the marks and the panel: it reopens the same picture, and an old link opens as before', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  await page.focus('#client');
  await page.keyboard.type('2 ');
  await page.evaluate(() => window.volutrix.allowCycles(2));
  await settle(page, 2);
  await page.waitForFunction(() => location.hash.startsWith('#curve=') && !window.volutrix.stats().requested);
  await new Promise((r) => setTimeout(r, 600));
  const plain = await page.evaluate(() => location.href);
  const plainPixels = await canvasPixels(page);
  assert.ok(!new URL(plain).hash.includes('&'), 'nothing studied: the curve alone');
  await chooseMenu(page, 'View', 'Study the Frame...');
  await showMark(page, 'Frame Arrows (T, N, B)');
  await showMark(page, 'Osculating Plane');
  await slideTo(page, 40);
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 4);
  await page.waitForFunction(() => location.hash.includes('&at=4&show=frame,plane&panel=1') &&
                             !window.volutrix.stats().requested);
  const link = await page.evaluate(() => location.href);
  const shown = await canvasPixels(page);
  const studied = await study(page);
  await page.close();

  const again = await open(link.slice(link.indexOf('/', 8) + 1));
  await again.waitForFunction(() => window.volutrix.stats().frames >= 1 && !window.volutrix.stats().requested &&
                              window.volutrix.study().count > 0);
  const reopened = await study(again);
  assert.deepEqual([reopened.sample, reopened.shown, reopened.panel, reopened.plot],
                   [studied.sample, studied.shown, true, true]);
  assert.ok((await marks(again)).includes('Frame Arrows (T, N, B)'));
  assertSamePicture(await canvasPixels(again), shown, 'reopened studied link');
  await again.close();

  const old = await open(plain.slice(plain.indexOf('/', 8) + 1));
  await old.waitForFunction(() => window.volutrix.stats().frames >= 1 && !window.volutrix.stats().requested);
  assert.deepEqual([(await study(old)).shown, (await study(old)).panel], [0, false]);
  assertSamePicture(await canvasPixels(old), plainPixels, 'a link without a study');
  await old.close();

  // A study part that cannot be read is left out, with a warning; the curve opens.
  const damaged = await browser.newPage();
  await damaged.setViewport({ width: 800, height: 600 });
  const warnings = [];
  damaged.on('console', (m) => { if (['warn', 'warning'].includes(m.type())) warnings.push(m.text()); });
  await damaged.goto(link.replace('&at=4', '&at=four'), { waitUntil: 'load' });
  await damaged.waitForFunction(() => window.volutrix && window.volutrix.stats().frames >= 1 &&
                                !window.volutrix.stats().requested);
  assert.deepEqual([(await study(damaged)).shown, (await study(damaged)).panel], [0, false]);
  assert.ok(warnings.some((w) => w.includes('study in the address was left out')), warnings.join('; '));
  assert.ok((await marks(damaged)).includes('2: Helix'));
  await damaged.close();
});

test('the study of the 32767-step Helix: a frame with the marks against a plain one, and the numbers (printed)', async () => {
  // The Helix of 32767 steps, as the desktop's bench measures it.
  const page = await open('?cycles=1');
  await settle(page, 1);
  await page.focus('#client');
  await page.keyboard.type('2');
  await chooseMenu(page, 'Parameters', 'Set Values...');
  await page.waitForSelector('#set-values[open]');
  await typeInto(page, '#value-steps', '32767');
  await page.click('#values-ok');
  await page.waitForFunction(() => !document.getElementById('set-values').open && !window.volutrix.stats().requested);
  const frameMs = async () => {
    const from = (await stats(page)).cycles;
    // As many cycles as the page keeps times of: the median is of these only.
    await page.evaluate(() => window.volutrix.allowCycles(240));
    await settle(page, from + 240);
    return page.evaluate(() => window.volutrix.medianStepMs());
  };
  const plain = await frameMs();
  await chooseMenu(page, 'View', 'Study the Frame...');
  for (const label of ['Frame Arrows (T, N, B)', 'Osculating Circle', 'Osculating Plane']) await showMark(page, label);
  await page.waitForFunction(() => window.volutrix.study().numbersLines !== '');
  const marked = await frameMs();
  const numbersMs = await page.evaluate(() => {
    const began = performance.now();
    window.Module._vx_study_numbers();
    return performance.now() - began;
  });
  const slideMs = await page.evaluate(() => {
    const began = performance.now();
    for (let i = 0; i < 20; ++i) window.Module._vx_study_sample(1000 + 500 * i);
    return (performance.now() - began) / 20;
  });
  console.log(`browser: Helix of 32767 steps: a frame ${plain.toFixed(2)} ms plain, ${marked.toFixed(2)} ms with the frame, ` +
              `circle and plane (${(marked / plain).toFixed(2)}x); the numbers ${numbersMs.toFixed(0)} ms, worked out ` +
              `once the curve has been still for 150 ms; s* moved in ${slideMs.toFixed(2)} ms`);
  if (loadavg()[0] <= cpus().length / 2) assert.ok(marked <= 1.5 * plain + 1, `${marked} ms against ${plain} ms`);
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('on a phone the study\'s panel and plot are on the screen, their targets at least 44 CSS pixels', async () => {
  const page = await open('?cycles=1', { width: 390, height: 844, scale: 3, touch: true });
  await settle(page, 1);
  await chooseMenu(page, 'View', 'Study the Frame...');
  await page.waitForSelector('#study-plot[open]');
  const boxes = await page.evaluate(() => ['study', 'study-plot'].map((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return { id, left: r.left, right: r.right, top: r.top, bottom: r.bottom };
  }).concat(Array.from(document.querySelectorAll('#study button, #study input, #study-plot button')).map((e) => {
    const r = e.getBoundingClientRect();
    return { id: e.id, left: r.left, right: r.right, top: r.top, bottom: r.bottom, height: r.height, width: r.width };
  })));
  const bar = await page.$eval('#menubar', (b) => b.getBoundingClientRect().bottom);
  for (const b of boxes) {
    assert.ok(b.left >= 0 && b.right <= 390 && b.bottom <= 844, `${b.id} at ${b.left}..${b.right} x ${b.top}..${b.bottom}`);
    if (b.height !== undefined) assert.ok(b.height >= 44 && b.width >= 44, `${b.id} is ${b.width}x${b.height}`);
  }
  assert.ok(boxes[0].top >= bar, 'the panel leaves the menu bar free');
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});

test('the menus open over the study\'s panel and plot: every item is where a click goes', async () => {
  const page = await open('?cycles=1', { width: 640, height: 400 });
  await settle(page, 1);
  await chooseMenu(page, 'View', 'Study the Frame...');
  await page.waitForSelector('#study-plot[open]');
  for (const path of [['View', 'Show'], ['File'], ['Parameters', 'Tau Multiplier']]) {
    await chooseMenu(page, ...path);
    const covered = await page.evaluate(() => Array.from(document.querySelectorAll(
      '#menubar [role="menu"]:not([hidden]) > .item > button')).filter((b) => {
      const r = b.getBoundingClientRect();
      return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)?.closest('button') !== b;
    }).map((b) => b.querySelector('.label').textContent));
    assert.deepEqual(covered, [], path.join(' > '));
    for (let k = 0; k < 3; ++k) await page.keyboard.press('Escape');
  }
  assert.deepEqual(page.vxErrors, []);
  await page.close();
});
