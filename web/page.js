'use strict';
// The page around the program: it measures the client area in device pixels,
// starts the module, steps its loop once per animation frame while the
// program has something to draw (and never when it has not: an idle tab costs
// nothing), and turns what the user does into the program's input. The
// module's side is platform/web/ (page.h lists what it calls here).
//   ?cycles=N   runs N idle cycles (1 or more), then holds the frame still
//               (for tests); volutrix.allowCycles(n) lets n more run.
//   ?steps=N    builds the first ribbon with N steps (10 to 32767).
// A value that is not a whole number in its range is left out, with one
// warning in the console: the page starts as it would without it. A test may
// hold the loop before the first cycle by setting window.volutrixCycleLimit
// to 0 before the page's scripts run.
(function () {
  const canvas = document.getElementById('client');
  const context = canvas.getContext('2d', { alpha: false });
  const wholeInRange = (text, lowest, highest) => {
    if (!/^\+?[0-9]+$/.test(text)) return null;
    const n = Number(text);
    return n >= lowest && n <= highest ? n : null;
  };
  function queryNumbers() {
    const params = new URLSearchParams(location.search);
    const ignored = [];
    const read = (name, lowest, highest, otherwise) => {
      if (!params.has(name)) return otherwise;
      const n = wholeInRange(params.get(name).trim(), lowest, highest);
      if (n === null) ignored.push(`${name}=${params.get(name)} (a whole number from ${lowest} to ${highest})`);
      return n === null ? otherwise : n;
    };
    const numbers = { cycles: read('cycles', 1, 0x7fffffff, -1), steps: read('steps', 10, 32767, 0) };
    if (ignored.length > 0) console.warn(`Volutrix: left out of the address: ${ignored.join('; ')}`);
    return numbers;
  }
  const fromQuery = queryNumbers();
  const cycleLimit = Number.isInteger(window.volutrixCycleLimit) ? window.volutrixCycleLimit : fromQuery.cycles;
  const numSteps = fromQuery.steps;
  const dpr = () => window.devicePixelRatio || 1;

  const stats = { frames: 0, steps: 0, requested: false, ended: false, started: false, ready: false, client: '',
                  firstFrameMs: 0, notice: '', failed: '', stepMs: 0, presentMs: 0, copied: 0,
                  curveRefused: '', saved: 0 };
  const stepTimes = new Float64Array(240);  // the last drawing steps' times, in ms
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
    const began = performance.now();
    const answer = vx._vx_step();
    const took = performance.now() - began;
    stats.stepMs += took;
    if (answer === 1) stepTimes[stats.steps % stepTimes.length] = took;
    // 1: another frame is wanted; 0 (nothing to draw) and 3 (held) wait for
    // input; 2: the program has ended.
    if (answer === 1) requestStep();
    if (answer !== 2) shareSoon();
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
  const panels = VolutrixCurvePanels({
    apply(a, b, c, gesture) {
      let ok = false;
      input(() => { vx._vx_custom_gesture(gesture); ok = vx._vx_custom_apply(a, b, c) === 1; });
      return ok;
    },
    close(restore) { input(() => vx._vx_custom_close(restore ? 1 : 0)); },
    applyValues() { let ok = false; input(() => { ok = vx._vx_set_values() === 1; }); return ok; },
  });
  const closing = VolutrixCloseCurve({
    search(parameter) { input(() => vx._vx_close_search(parameter)); },
    apply() { let ok = false; input(() => { ok = vx._vx_close_apply() === 1; }); return ok; },
    closed() { canvas.focus(); },
  });
  const study = VolutrixStudyPanel({
    sample(i) { input(() => vx._vx_study_sample(i)); },
    pick(s) { input(() => vx._vx_study_pick(s)); },
    panel(open) { input(() => vx._vx_study_panel(open ? 1 : 0)); },
    numbers() { if (vx && !stats.ended) vx._vx_study_numbers(); },
    restore(at, shown, open) { input(() => vx._vx_study_restore(at, shown, open ? 1 : 0)); },
  }, () => canvas.focus());
  const boxes = VolutrixMessageBoxes(document.getElementById('box'), () => {
    canvas.focus();
    requestStep();
  });

  // The tab names the curve: by its own name where it has one (a curve file
  // or the gallery's), else the item checked under Types.
  let curveName = '';
  function nameTab() {
    if (curveName) { document.title = `${curveName} \u2013 Volutrix`; return; }
    const types = Array.from(document.querySelectorAll('#menubar > .entry'))
      .find((e) => e.querySelector(':scope > button').textContent === 'Types');
    const checked = types && types.querySelector('[aria-checked="true"] .label');
    const name = checked ? checked.textContent.replace(/^[0-9]+: /, '') : '';
    document.title = name ? `${name} \u2013 Volutrix` : 'Volutrix';
  }

  const notice = document.getElementById('notice');

  // --- curve files and the share link -------------------------------------------
  // The curve file's text the module reads (its fields 20 and 21): what it
  // says, and where it came from.
  const addressSource = 'in the address';
  const curve = { text: '', source: '' };
  const toBase64Url = (text) => btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  const fromBase64Url = (text) => atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }
  function openCurve(text, source) {
    curve.text = text;
    curve.source = source;
    let opened = false;
    input(() => { opened = vx._vx_curve_open() === 1; });
    if (opened) { notice.hidden = true; stats.curveRefused = ''; }
    return opened;
  }
  // A file chosen (File > Open Curve...) or dropped on the picture; its
  // text is Latin-1 to the module, as the desktop reads its bytes.
  async function openCurveFile(file) {
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    openCurve(text, file.name);
  }
  const curveChooser = document.createElement('input');
  curveChooser.type = 'file';
  curveChooser.accept = '.volutrix,application/json';
  curveChooser.addEventListener('change', () => { openCurveFile(curveChooser.files[0]); curveChooser.value = ''; });
  canvas.addEventListener('dragover', (e) => e.preventDefault());
  canvas.addEventListener('drop', (e) => {
    e.preventDefault();
    openCurveFile(e.dataTransfer.files[0]);
  });
  // The address follows the page, at most a few times a second.
  let shareTimer = 0;
  function shareSoon() {
    if (shareTimer || !vx || stats.ended) return;
    shareTimer = setTimeout(() => { shareTimer = 0; if (!stats.ended) vx._vx_curve_text(0); }, 400);
  }
  function deliverPicture(blob, copy) {
    if (!blob) { page.notice('could not make a picture of the canvas'); return; }
    if (copy) {
      const done = navigator.clipboard && window.ClipboardItem
        ? navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })])
        : Promise.reject(new Error('this browser has no clipboard for pictures'));
      done.then(() => { stats.copied += 1; },
                (e) => page.notice(`could not put the picture on the clipboard (${e.message || e})`));
      return;
    }
    stats.saved += 1;
    download(blob, 'volutrix.png');
  }
  // Save Picture's size: whole numbers from 1 to 4096 each way, the picture
  // drawn by the module at that size.
  const pictureSize = (() => {
    const dialog = document.getElementById('picture-size');
    const fields = [document.getElementById('picture-width'), document.getElementById('picture-height')];
    const reason = document.getElementById('picture-error');
    const save = () => {
      const size = fields.map((f) => wholeInRange(f.value.trim(), 1, 4096));
      fields.forEach((f, k) => f.setAttribute('aria-invalid', size[k] === null ? 'true' : 'false'));
      if (size.includes(null)) { reason.textContent = 'The width and height are whole numbers from 1 to 4096.'; return; }
      dialog.close();
      if (vx && !stats.ended) vx._vx_picture(size[0], size[1], 0);
    };
    document.getElementById('picture-save').addEventListener('click', save);
    document.getElementById('picture-cancel').addEventListener('click', () => dialog.close());
    fields.forEach((f) => f.addEventListener('keydown', (e) => { if (e.key === 'Enter') { e.preventDefault(); save(); } }));
    dialog.addEventListener('close', () => canvas.focus());
    return {
      open(width, height) {
        fields[0].value = String(Math.min(width, 4096));
        fields[1].value = String(Math.min(height, 4096));
        fields.forEach((f) => f.setAttribute('aria-invalid', 'false'));
        reason.textContent = '';
        dialog.showModal();
        fields[0].focus();
        fields[0].select();
      },
      contains: (target) => dialog.contains(target),
    };
  })();

  const page = {
    // The window's own title is the program's name and version: the tab
    // names the curve instead (nameTab).
    title() {},
    menuItem: (depth, text, id, checked, popup) => menu.addLine(depth, text, id, checked, popup),
    menuDone() { menu.done(); nameTab(); },
    menuBegin: () => menu.reset(),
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
      const began = performance.now();
      context.putImageData(picture, 0, 0, left, top, right - left, bottom - top);
      stats.presentMs += performance.now() - began;
      if (++stats.frames === 1) {
        stats.firstFrameMs = performance.now();
        document.getElementById('loading').hidden = true;
      }
    },
    check(id, checked) { menu.check(id, checked); nameTab(); },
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
    openCustomCurve: (kappa, tau, numbers) => panels.openCustomCurve(kappa, tau, numbers),
    followCustomCurve: (kappa, tau, numbers) => panels.followCustomCurve(kappa, tau, numbers),
    openSetValues: (numbers) => panels.openSetValues(numbers),
    text: (field) => (field === 20 ? curve.text : field === 21 ? curve.source : panels.text(field)),
    curveText(text, purpose) {
      if (purpose === 0) {
        let named = '';
        try { named = String(JSON.parse(text).name || ''); } catch { /* a name is not needed */ }
        if (named !== curveName) { curveName = named; nameTab(); }
        // The share link: the curve and view in the address, replaced as
        // the page changes (no history entry per frame).
        const hash = `#curve=${toBase64Url(text)}${study.fragment()}`;
        if (location.hash !== hash) history.replaceState(null, '', hash);
        return;
      }
      download(new Blob([text], { type: 'application/json' }), 'curve.volutrix');
    },
    chooseCurveFile() { curveChooser.click(); },
    curveRefused(message) {
      const text = curve.source === addressSource ? `${message} The classic start is shown instead.` : message;
      notice.textContent = text;
      notice.hidden = false;
      stats.curveRefused = text;
      console.warn(`Volutrix: ${text}`);
    },
    refusal: (field, position, reason) => panels.refusal(field, position, reason),
    openCloseCurve: (applies) => closing.open(applies),
    closing: (parameter, found, value, before, after) => closing.show(parameter, found, value, before, after),
    closingRefused: (reason) => closing.refused(reason),
    study,
    picture(copy) {
      // Copy Picture takes the canvas, the client area pixel for pixel;
      // Save Picture asks for a size first, the window's unless changed.
      if (copy) { canvas.toBlob((blob) => deliverPicture(blob, true), 'image/png'); return; }
      pictureSize.open(canvas.width, canvas.height);
    },
    picturePixels(bytes, width, height, copy) {
      // Drawn off the window by the module: its fourth byte is unused.
      const drawn = document.createElement('canvas');
      drawn.width = width;
      drawn.height = height;
      const image = new ImageData(width, height);
      image.data.set(bytes);
      for (let i = 3; i < image.data.length; i += 4) image.data[i] = 255;
      drawn.getContext('2d', { alpha: false }).putImageData(image, 0, 0);
      drawn.toBlob((blob) => deliverPicture(blob, copy), 'image/png');
    },
    notice(text) {
      notice.textContent = text ? `Volutrix ${text}.` : '';
      notice.hidden = !text;
      stats.notice = text;
      if (text) console.warn(`Volutrix: ${text}`);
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

  const resized = new ResizeObserver((entries) => {
    const size = measuredClient(entries[entries.length - 1]);
    if (clientSize && size[0] === clientSize[0] && size[1] === clientSize[1]) return;
    clientSize = size;
    if (vx && !stats.ended) input(() => vx._vx_resize(size[0], size[1]));
    stats.client = size.join('x');
  });
  // The device-pixel box also changes with the density alone (a zoom, a
  // move to another screen), where the CSS box may not.
  try { resized.observe(canvas, { box: 'device-pixel-content-box' }); } catch { resized.observe(canvas); }

  // A share link: the curve and view it holds, once the client area has its
  // size and before the first frame; a damaged one leaves the classic start
  // and says why.
  function openFromAddress() {
    if (!location.hash.startsWith('#curve=')) return;
    // The curve's part, then the study's (study_panel.js), if any.
    const [curvePart, ...studyParts] = location.hash.slice(7).split('&');
    let text = null;
    try { text = fromBase64Url(curvePart); } catch { /* said below */ }
    if (text === null) {
      curve.source = addressSource;
      page.curveRefused('The curve file in the address is not base64 text.');
    } else {
      if (openCurve(text, addressSource)) study.restore(studyParts);
    }
  }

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
      if (stats.started) openFromAddress();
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
    // A panel's fields keep their own keys (Ctrl+C copies their text).
    if (panels.contains(e.target) || pictureSize.contains(e.target) || closing.contains(e.target) ||
        study.ownsKey(e)) return;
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

  // The mouse (and a pen): the right button dollies at once; the left is
  // held until it moves or comes up, as on the desktop: moved more than 3
  // device pixels it turns the view as a trackball does, else it is the
  // classic press where it went down.
  const clickTolerance = 3;
  let held = null;
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch') return;
    canvas.focus();
    if (e.button !== 0 && e.button !== 2) return;
    e.preventDefault();
    const at = clientPoint(e.clientX, e.clientY);
    if (e.button === 2) { input(() => vx._vx_button(1, keyState(e), at[0], at[1])); return; }
    held = { id: e.pointerId, at, last: at, keys: keyState(e), dragging: false };
    canvas.setPointerCapture(e.pointerId);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (!held || e.pointerId !== held.id) return;
    const at = clientPoint(e.clientX, e.clientY);
    if (!held.dragging && Math.abs(at[0] - held.at[0]) <= clickTolerance &&
        Math.abs(at[1] - held.at[1]) <= clickTolerance) return;
    held.dragging = true;
    const [dx, dy] = [at[0] - held.last[0], at[1] - held.last[1]];
    held.last = at;
    if (dx !== 0 || dy !== 0) input(() => vx._vx_drag(dx, dy));
  });
  function letGo(e, cancelled) {
    if (!held || e.pointerId !== held.id) return;
    const press = !held.dragging && !cancelled ? held : null;
    held = null;
    if (press) input(() => vx._vx_button(0, press.keys, press.at[0], press.at[1]));
  }
  canvas.addEventListener('pointerup', (e) => letGo(e, false));
  canvas.addEventListener('pointercancel', (e) => letGo(e, true));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // The wheel dollies smoothly: 120 a notch (100 pixels of scrolling),
  // a touchpad's small scrolls a small dolly each; scrolling up (away from
  // the user) brings the eye nearer.
  const turnPerPixel = 1.2;
  let wheeled = 0;  // the part of a turn too small to send yet
  function wheelTurn(turn) {
    wheeled += turn;
    const whole = Math.trunc(wheeled);
    if (whole === 0) return;
    wheeled -= whole;
    input(() => vx._vx_wheel(whole));
  }
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    const pixels = e.deltaMode === 1 ? e.deltaY * 100 / 3 : e.deltaMode === 2 ? e.deltaY * 100 : e.deltaY;
    wheelTurn(-pixels * turnPerPixel);
  }, { passive: false });

  // Touch: a tap is a left press; one finger moved turns the view as the
  // left button dragged does; two fingers spreading bring the eye nearer and
  // closing take it farther, smoothly, as far as they spread: the eye's
  // distance follows the fingers' (a wheel's turn of 120 per tenth).
  const tapTolerance = 10;
  const turnPerSpread = 120 / Math.log(1 / 0.9);
  let touch = null;
  const spread = (t) => Math.hypot(t[0].clientX - t[1].clientX, t[0].clientY - t[1].clientY);
  canvas.addEventListener('touchstart', (e) => {
    e.preventDefault();
    canvas.focus();
    const t = e.touches;
    if (t.length === 1) {
      touch = { tap: true, x: t[0].clientX, y: t[0].clientY, last: clientPoint(t[0].clientX, t[0].clientY), distance: 0 };
    } else if (t.length === 2) {
      touch = { tap: false, distance: spread(t), sent: 0 };
    } else {
      touch = null;
    }
  }, { passive: false });
  canvas.addEventListener('touchmove', (e) => {
    e.preventDefault();
    if (!touch) return;
    const t = e.touches;
    if (t.length === 1 && touch.last) {
      if (touch.tap && Math.hypot(t[0].clientX - touch.x, t[0].clientY - touch.y) <= tapTolerance) return;
      touch.tap = false;
      const at = clientPoint(t[0].clientX, t[0].clientY);
      const [dx, dy] = [at[0] - touch.last[0], at[1] - touch.last[1]];
      touch.last = at;
      if (dx !== 0 || dy !== 0) input(() => vx._vx_drag(dx, dy));
      return;
    }
    if (t.length !== 2 || touch.distance <= 0) return;
    const now = spread(t);
    if (now <= 0) return;
    // The turn from the pinch's start, less what has been sent of it.
    const turn = Math.round(turnPerSpread * Math.log(now / touch.distance)) - touch.sent;
    touch.sent += turn;
    if (turn !== 0) input(() => vx._vx_wheel(turn));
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
  // What the page says when the module cannot load or stops: in place of the
  // picture, with what to do about it.
  function failed(what) {
    if (stats.failed) return;
    stats.failed = String(what || 'the module did not load');
    const box = document.getElementById('failed');
    const reason = box.querySelector('.reason');
    if (location.protocol === 'file:') {
      reason.textContent = 'The page was opened from a file:// address, where the browser does not let it ' +
        'fetch its own module (volutrix.wasm). Serve the folder instead: for example run ' +
        '\u201cpython3 -m http.server 8080\u201d in it and open http://127.0.0.1:8080/.';
    } else {
      reason.textContent = `The module did not load (${stats.failed}). volutrix.js and volutrix.wasm ` +
        'must be beside this page, served over http or https: reload the page, or serve the folder again.';
    }
    document.getElementById('loading').hidden = true;
    box.hidden = false;
  }
  // The module fetched here rather than by its loader, so that a fetch that
  // fails (no server, a file:// address) is said rather than thrown.
  function instantiateWasm(imports, receive) {
    fetch('volutrix.wasm')
      .then((response) => {
        if (!response.ok) throw new Error(`volutrix.wasm: ${response.status} ${response.statusText}`);
        return response.arrayBuffer();
      })
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((result) => receive(result.instance, result.module))
      .catch((e) => failed(e && e.message ? e.message : e));
    return {};
  }
  window.Module = { page, onRuntimeInitialized: start, onAbort: failed, instantiateWasm };
  // The module's script comes after this one: its failure to load is seen
  // on the way down to it.
  window.addEventListener('error', (e) => {
    if (e.target && e.target.id === 'module') failed('volutrix.js could not be fetched');
  }, true);

  // The site opens without a network once it has been seen (service_worker.js).
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service_worker.js').catch(() => {});
  }

  // For tests and the curious: how many steps ran and frames were shown,
  // whether a frame is asked for, and a way to let a held loop go on.
  window.volutrix = {
    stats: () => Object.assign({ cycles: vx ? vx._vx_cycles_run() : 0 }, stats),
    bytesInUse: () => (vx ? vx._vx_bytes_in_use() : 0),
    // The median time of the last drawing steps, in ms (a step the system
    // took the processor away from weighs no more than any other).
    medianStepMs() {
      const seen = Array.from(stepTimes).filter((t) => t > 0).sort((x, y) => x - y);
      return seen.length > 0 ? seen[seen.length >> 1] : 0;
    },
    allowCycles(count) { input(() => vx._vx_allow_cycles(count)); },
    study: () => study.state(),
    studyProfile: () => study.profileColumns(),
  };
})();
