// The program in headless Chromium, driven through the DevTools protocol:
// the page's pixels against the headless renderer's, the menus, keys, boxes
// and the frame loop. Run by tests/web/run, which builds what it needs:
//   VOLUTRIX_SITE    the built site (build-web/site)
//   VOLUTRIX_RENDER  the native volutrix-render
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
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
async function open(query = '', { width = 800, height = 600, scale = 1, touch = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: touch });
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
  const page = await open('?cycles=0');
  await page.focus('#client');
  await page.keyboard.type('2');
  await page.waitForFunction(() => !window.volutrix.stats().requested);
  await page.evaluate(() => window.volutrix.allowCycles(1));
  await settle(page, 1);
  const canvas = await canvasPixels(page);
  assertSamePicture(canvas, rendered(canvas.width, canvas.height, await displayOptions(page), ['--keys', '2']),
                    'after 2');
  assert.deepEqual(await marks(page), ['2: Helix', 'Pretty Shading', 'Tumble', 'Light on Top']);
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

test('the menus show the classic items only: the dialogs and files added on the desktop are not in the page', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  const menus = await page.evaluate(() => Array.from(document.querySelectorAll('#menubar > * > [role="menu"]'))
    .map((menu) => Array.from(menu.children).map((item) => item.matches('hr') ? '-' :
      item.querySelector('.label').textContent)));
  assert.deepEqual(menus[0], ['Show Current Params', 'Reset Params', 'Exit']);
  assert.deepEqual(menus[1], ['1: Pseudobaseball', '2: Helix', '3: Vortex', '4: Phone-cord', '5: Ruffle', '6: Random']);
  assert.deepEqual(menus[3], ['Number of Steps', 'Width', 'Step Size', 'Kappa Multiplier', 'Tau Multiplier']);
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

test('a new size of the page is a new client area: the picture is the renderer\'s at that size', async () => {
  const page = await open('?cycles=0');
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

test('a tap is a left press, two fingers spreading bring the eye nearer, closing take it farther', async () => {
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
  // 1.15 a step: 100 to 140 pixels apart is two steps, 140 to 100 two back.
  assert.deepEqual(await pictureAfter(pinch(100, 140)), await pictureAfter(clicks('left', 2)), 'spreading');
  assert.deepEqual(await pictureAfter(pinch(140, 100)), await pictureAfter(clicks('right', 2)), 'closing');
});

test('Help > Contents opens the help document in a new tab', async () => {
  const page = await open('?cycles=1');
  await settle(page, 1);
  const opened = browser.waitForTarget((t) => t.url().endsWith('/help/volutrix.html#index'), { timeout: 10000 });
  await chooseMenu(page, 'Help', 'Contents');
  const help = await (await opened).page();
  await help.waitForFunction(() => document.readyState === 'complete');
  assert.equal(await help.title(), 'Volutrix Help');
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
