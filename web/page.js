'use strict';
// The page around the program: it measures the client area in device pixels,
// starts the module, steps its loop once per animation frame while the
// program has something to draw (and never when it has not: an idle tab costs
// nothing), and turns what the user does into the program's input. The
// module's side is platform/web/ (page.h lists what it calls here).
//   ?cycles=N   runs N idle cycles, then holds the frame still (for tests);
//               volutrix.allowCycles(n) lets n more run.
//   ?steps=N    builds the first ribbon with N steps.
(function () {
  const canvas = document.getElementById('client');
  const context = canvas.getContext('2d', { alpha: false });
  const params = new URLSearchParams(location.search);
  const cycleLimit = params.has('cycles') ? Math.max(0, parseInt(params.get('cycles'), 10) || 0) : -1;
  const numSteps = Math.max(0, parseInt(params.get('steps'), 10) || 0);
  const dpr = () => window.devicePixelRatio || 1;

  const stats = { frames: 0, steps: 0, requested: false, ended: false, started: false, ready: false, client: '',
                  firstFrameMs: 0 };
  let vx = null;        // the module's exports, once it runs
  let picture = null;   // ImageData over the module's memory
  let clientSize = null;
  let laidOut = false;  // the page has its final layout around the program's menu

  // --- the loop -------------------------------------------------------------
  function requestStep() {
    if (!vx || !laidOut || stats.requested || stats.ended || boxes.open) return;
    stats.requested = true;
    requestAnimationFrame(step);
  }

  function step() {
    stats.requested = false;
    if (boxes.open || stats.ended) return;
    ++stats.steps;
    const answer = vx._vx_step();
    // 1: another frame is wanted; 0 (nothing to draw) and 3 (held) wait for
    // input; 2: the program has ended.
    if (answer === 1) requestStep();
  }

  // Input reaches the program as a posted message; the next frame takes it.
  function input(send) {
    if (!vx || stats.ended) return;
    send();
    requestStep();
  }

  // --- what the program shows ----------------------------------------------
  const menu = VolutrixMenuBar(document.getElementById('menubar'),
    (id) => input(() => vx._vx_command(id)), () => canvas.focus());
  const bars = {
    horizontal: VolutrixScrollBar(document.getElementById('hscroll'), false,
      (code, position) => input(() => vx._vx_scroll(0, code, position))),
    vertical: VolutrixScrollBar(document.getElementById('vscroll'), true,
      (code, position) => input(() => vx._vx_scroll(1, code, position))),
  };
  const boxes = VolutrixMessageBoxes(document.getElementById('box'), () => {
    canvas.focus();
    requestStep();
  });

  const page = {
    title(text) { document.title = text; },
    menuItem: (depth, text, id, checked, popup) => menu.addLine(depth, text, id, checked, popup),
    menuDone: () => menu.done(),
    scrollBars(horizontal, vertical) {
      bars.horizontal.show(horizontal);
      bars.vertical.show(vertical);
      document.getElementById('corner').hidden = !(horizontal && vertical);
    },
    present(buffer, address, width, height, left, top, right, bottom) {
      // The picture is a view of the module's memory, made again only when
      // the memory, the place or the size changes: no copy per frame.
      if (!picture || picture.data.buffer !== buffer || picture.vxAddress !== address ||
          picture.width !== width || picture.height !== height) {
        picture = new ImageData(new Uint8ClampedArray(buffer, address, width * height * 4), width, height);
        picture.vxAddress = address;
      }
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        left = 0; top = 0; right = width; bottom = height;
      }
      context.putImageData(picture, 0, 0, left, top, right - left, bottom - top);
      if (++stats.frames === 1) stats.firstFrameMs = performance.now();
    },
    check: (id, checked) => menu.check(id, checked),
    scroll(vertical, minimum, maximum, position) {
      (vertical ? bars.vertical : bars.horizontal).set(minimum, maximum, position);
    },
    messageBox: (text, caption, style) => boxes.show(text, caption, style),
    help() {
      // The same document as the desktop's help, in a tab of its own.
      const tab = window.open('help/volutrix.html#index', '_blank');
      if (tab) tab.opener = null;
      return tab !== null;
    },
    ended() {
      stats.ended = true;
      document.getElementById('ended').hidden = false;
    },
  };

  // --- measuring --------------------------------------------------------------
  function measuredClient(entry) {
    const d = dpr();
    const css = entry ? [entry.contentBoxSize[0].inlineSize, entry.contentBoxSize[0].blockSize]
                      : [canvas.clientWidth, canvas.clientHeight];
    let size = css.map((v) => Math.round(v * d));
    // The browser's own count of device pixels, where it agrees with the
    // density (an emulated density may leave it at CSS pixels).
    const box = entry && entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    if (box && Math.abs(box.inlineSize - css[0] * d) <= 1 && Math.abs(box.blockSize - css[1] * d) <= 1) {
      size = [box.inlineSize, box.blockSize];
    }
    return size.map((v) => Math.max(1, v));
  }

  new ResizeObserver((entries) => {
    const size = measuredClient(entries[entries.length - 1]);
    if (clientSize && size[0] === clientSize[0] && size[1] === clientSize[1]) return;
    clientSize = size;
    if (vx && !stats.ended) input(() => vx._vx_resize(size[0], size[1]));
    stats.client = size.join('x');
  }).observe(canvas);

  function start() {
    vx = Module;
    const [width, height] = clientSize || measuredClient(null);
    clientSize = [width, height];
    stats.client = clientSize.join('x');
    const d = dpr();
    const px = (cssPixels) => Math.max(1, Math.round(cssPixels * d));
    const bar = document.getElementById('vscroll');
    const extent = px(parseFloat(getComputedStyle(bar).width) || 17);
    const menuHeight = px(document.getElementById('menubar').getBoundingClientRect().height || 19);
    // The page's own density: 96 dots per CSS inch, in device pixels.
    const ok = vx._vx_start(width, height, px(screen.width), px(screen.height), px(screen.availWidth),
      px(screen.availHeight), extent, menuHeight, Math.round(96 * d), cycleLimit, numSteps);
    stats.started = ok === 1;
    canvas.focus();
    // The menu bar is in the page now and may have taken room from the
    // client area: the first step waits until the resize it causes has
    // been reported (resize observations come after a frame's callbacks).
    requestAnimationFrame(() => requestAnimationFrame(() => {
      laidOut = true;
      stats.ready = true;
      requestStep();
    }));
  }

  // --- input ------------------------------------------------------------------
  // The characters the desktop's keys type, Latin-1 only.
  const namedKeys = { Enter: 13, Backspace: 8, Escape: 27 };
  function typed(e) {
    if (e.ctrlKey || e.metaKey || e.altKey) return 0;
    if (e.key.length === 1) {
      const code = e.key.charCodeAt(0);
      return code > 0 && code <= 0xff ? code : 0;
    }
    return namedKeys[e.key] || 0;
  }

  document.addEventListener('keydown', (e) => {
    if (boxes.open || e.defaultPrevented) return;
    if (menu.pageKey(e)) { e.preventDefault(); return; }
    if (menu.contains(e.target)) return;
    const code = typed(e);
    if (code === 0) return;
    e.preventDefault();
    input(() => vx._vx_char(code));
  });
  document.addEventListener('keyup', (e) => {
    if (!boxes.open && menu.pageKey(e)) e.preventDefault();
  });

  function clientPoint(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    const sx = r.width > 0 ? canvas.width / r.width : 1;
    const sy = r.height > 0 ? canvas.height / r.height : 1;
    return [Math.round((clientX - r.left) * sx), Math.round((clientY - r.top) * sy)];
  }

  // Key-state bits of a button message.
  function keyState(e) {
    return ((e.buttons & 1) ? 0x01 : 0) | ((e.buttons & 2) ? 0x02 : 0) | ((e.buttons & 4) ? 0x10 : 0) |
      (e.shiftKey ? 0x04 : 0) | (e.ctrlKey ? 0x08 : 0);
  }

  canvas.addEventListener('mousedown', (e) => {
    canvas.focus();
    if (e.button !== 0 && e.button !== 2) return;
    e.preventDefault();
    const [x, y] = clientPoint(e.clientX, e.clientY);
    input(() => vx._vx_button(e.button === 2 ? 1 : 0, keyState(e), x, y));
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // Touch: a tap is a left press; two fingers spreading bring the eye nearer
  // (a left press), closing take it farther (a right press), one press for
  // each step of the pinch.
  const pinchStep = 1.15;
  let touch = null;
  const spread = (t) => Math.hypot(t[0].clientX - t[1].clientX, t[0].clientY - t[1].clientY);
  canvas.addEventListener('touchstart', (e) => {
    e.preventDefault();
    canvas.focus();
    const t = e.touches;
    if (t.length === 1) touch = { tap: true, x: t[0].clientX, y: t[0].clientY, distance: 0 };
    else if (t.length === 2) touch = { tap: false, distance: spread(t) };
    else touch = null;
  }, { passive: false });
  canvas.addEventListener('touchmove', (e) => {
    e.preventDefault();
    if (!touch) return;
    const t = e.touches;
    if (touch.tap && Math.hypot(t[0].clientX - touch.x, t[0].clientY - touch.y) > 10) touch.tap = false;
    if (t.length !== 2 || touch.distance <= 0) return;
    const now = spread(t);
    while (now > touch.distance * pinchStep) {
      touch.distance *= pinchStep;
      const [x, y] = clientPoint(t[0].clientX, t[0].clientY);
      input(() => vx._vx_button(0, 0x01, x, y));
    }
    while (now < touch.distance / pinchStep) {
      touch.distance /= pinchStep;
      const [x, y] = clientPoint(t[0].clientX, t[0].clientY);
      input(() => vx._vx_button(1, 0x02, x, y));
    }
  }, { passive: false });
  canvas.addEventListener('touchend', (e) => {
    e.preventDefault();
    if (touch && touch.tap && e.touches.length === 0) {
      const [x, y] = clientPoint(touch.x, touch.y);
      input(() => vx._vx_button(0, 0x01, x, y));
    }
    if (e.touches.length === 0) touch = null;
  }, { passive: false });

  // --- the module -------------------------------------------------------------
  window.Module = { page, onRuntimeInitialized: start };

  // For tests and the curious: how many steps ran and frames were shown,
  // whether a frame is asked for, and a way to let a held loop go on.
  window.volutrix = {
    stats: () => Object.assign({ cycles: vx ? vx._vx_cycles_run() : 0 }, stats),
    allowCycles(count) { input(() => vx._vx_allow_cycles(count)); },
  };
})();
