'use strict';
// Studying the frame in the page, as the desktop's two docks do: the panel
// "Study the Frame" (the s* slider with Play, the values at s*, the legend
// of the marks, the indicatrices' sphere and the curve's numbers), the plot
// of κ(s) and τ(s) with its marker at s* (a click or drag moves s*), and the
// box of File > Show Curve Numbers. Everything shown comes from the module
// (web/page_study.cpp, through web/study_bridge.js); `actions` reaches it:
// sample(i), pick(s), panel(open), numbers(), restore(at, shown, panel).
// None of them takes the keyboard: the picture keeps its keys.
function VolutrixStudyPanel(actions, onLeave) {
  const field = (id) => document.getElementById(id);
  const panel = field('study');
  const plotPane = field('study-plot');
  const box = field('curve-numbers');
  const slider = field('study-slider');
  const play = field('study-play');
  const plot = field('study-plot-canvas');
  const sphere = field('study-sphere');
  const playMilliseconds = 10000;  // Play runs the whole curve in this time
  const shownNames = ['frame', 'circle', 'plane', 'indicatrices'];

  const state = { sample: 0, count: 0, at: '0', values: '', note: '', shown: 0, numbers: '', numbersLines: '',
                  numbersDue: false,
                  profile: new Float64Array(0), stride: 12, zeros: new Float64Array(0), turn: null };
  let numbersTimer = 0;
  let playing = null;  // { from, began } while Play runs

  // --- the module's side ------------------------------------------------------
  function point(sample, count, at, values, note, shown) {
    Object.assign(state, { sample, count, at, values, note, shown });
    slider.max = String(Math.max(0, count - 1));
    slider.value = String(sample);
    field('study-values').textContent = values;
    field('study-note').textContent = note;
    sphere.hidden = (shown & 8) === 0;
    drawPlot();
    drawSphere();
  }
  function profile(data, count, stride, zeros) {
    Object.assign(state, { profile: data, count, stride, zeros });
    baseDrawn = false;
    drawPlot();
    drawSphere();
  }
  // The numbers of a long ribbon take a while: they are asked for once the
  // curve has stopped changing for a moment, and only while the panel shows.
  function numbers(report, lines) {
    state.numbers = report;
    state.numbersLines = lines;
    state.numbersDue = report === '';
    field('study-numbers').textContent = report || 'Working out the curve\'s numbers\u2026';
    if (state.numbersDue) askForNumbersSoon();
  }
  function askForNumbersSoon() {
    clearTimeout(numbersTimer);
    numbersTimer = 0;
    if (!panel.open || !state.numbersDue) return;
    numbersTimer = setTimeout(() => { numbersTimer = 0; if (panel.open && state.numbersDue) actions.numbers(); }, 150);
  }
  function open() {
    // Below the menu bar, whose height the screen decides.
    const top = Math.round(document.getElementById('menubar').getBoundingClientRect().bottom) + 8;
    panel.style.top = `${top}px`;
    panel.style.maxHeight = `calc(100vh - ${top + 8}px)`;
    if (!panel.open) panel.show();
    if (!plotPane.open) plotPane.show();
    drawPlot();
    askForNumbersSoon();
  }
  function numbersBox(report) {
    field('curve-numbers-text').textContent = report;
    if (!box.open) box.show();
  }
  function turn(rows) {
    state.turn = rows;
    drawSphere();
  }

  // --- the panel --------------------------------------------------------------
  slider.addEventListener('input', () => actions.sample(Number(slider.value)));
  slider.addEventListener('change', onLeave);
  function setPlaying(on) {
    if (on === (playing !== null)) return;
    playing = on ? { from: state.sample, began: performance.now() } : null;
    play.textContent = on ? 'Pause' : 'Play';
    play.setAttribute('aria-pressed', on ? 'true' : 'false');
    if (on) requestAnimationFrame(playTick);
  }
  // A steady speed along the curve whatever the frames do: the sample
  // follows the clock.
  function playTick(now) {
    if (!playing) return;
    const n = state.count;
    if (n >= 2) {
      const moved = Math.floor(Math.max(0, now - playing.began) * (n - 1) / playMilliseconds);
      const sample = (playing.from + moved) % n;
      if (sample !== state.sample) actions.sample(sample);
    }
    requestAnimationFrame(playTick);
  }
  play.addEventListener('click', () => { setPlaying(playing === null); onLeave(); });
  function closePanel() {
    setPlaying(false);
    panel.close();
    actions.panel(false);
    onLeave();
  }
  field('study-close').addEventListener('click', closePanel);
  panel.addEventListener('cancel', (e) => { e.preventDefault(); closePanel(); });
  field('study-plot-close').addEventListener('click', () => { plotPane.close(); onLeave(); });
  plotPane.addEventListener('cancel', (e) => { e.preventDefault(); plotPane.close(); onLeave(); });
  field('curve-numbers-ok').addEventListener('click', () => { box.close(); onLeave(); });

  // --- the plot ---------------------------------------------------------------
  const colours = { kappa: 'rgb(200,30,30)', tau: 'rgb(30,80,220)', marker: 'rgb(40,40,40)' };
  // A range widened to round numbers, as a chart's value axis does: its
  // ends on multiples of a step of 1, 2 or 5 times a power of ten, about
  // four steps across.
  function niceRange(low, high) {
    const nice = (x, round) => {
      const e = Math.floor(Math.log10(x)), f = x / 10 ** e;
      const n = round ? (f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10) : (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10);
      return n * 10 ** e;
    };
    const step = nice(nice(high - low, false) / 4, true);
    return { low: Math.floor(low / step) * step, high: Math.ceil(high / step) * step, step };
  }
  const label = (v) => { const t = Number(v.toPrecision(3)); return String(Math.abs(t) < 1e-12 ? 0 : t); };
  let layout = null;  // where the last plot put its axes, for picking
  // The curves, axes and legend are drawn once per profile and size into a
  // canvas of their own; moving s* copies it and draws the marker on top.
  const base = document.createElement('canvas');
  let baseDrawn = false;
  function drawPlot() {
    if (!plotPane.open) return;
    const d = window.devicePixelRatio || 1;
    const cssWidth = plot.clientWidth || 480, cssHeight = plot.clientHeight || 200;
    if (plot.width !== Math.round(cssWidth * d) || plot.height !== Math.round(cssHeight * d)) {
      plot.width = Math.round(cssWidth * d);
      plot.height = Math.round(cssHeight * d);
      baseDrawn = false;
    }
    if (!baseDrawn) drawPlotBase(d, cssWidth, cssHeight);
    baseDrawn = true;
    const g = plot.getContext('2d');
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.drawImage(base, 0, 0);
    const { profile: data, stride, count } = state;
    if (count > 0 && layout) {
      const { box: b, x } = layout;
      const s = data[Math.min(state.sample, count - 1) * stride];
      g.setTransform(d, 0, 0, d, 0, 0);
      g.strokeStyle = colours.marker;
      g.lineWidth = 1.5;
      g.beginPath(); g.moveTo(x(s), b.top); g.lineTo(x(s), b.bottom); g.stroke();
    }
  }
  function drawPlotBase(d, cssWidth, cssHeight) {
    base.width = plot.width;
    base.height = plot.height;
    const g = base.getContext('2d');
    g.setTransform(d, 0, 0, d, 0, 0);
    g.fillStyle = '#fff';
    g.fillRect(0, 0, cssWidth, cssHeight);
    const { profile: data, stride, count } = state;
    let low = 0, high = 0;
    for (let i = 0; i < count; ++i) {
      for (const v of [data[i * stride + 1], data[i * stride + 2]]) {
        if (Number.isFinite(v)) { low = Math.min(low, v); high = Math.max(high, v); }
      }
    }
    const margin = Math.max(0.05 * (high - low), 0.05);
    const values = niceRange(low - margin, high + margin);
    const length = count > 0 ? data[(count - 1) * stride] : 1;
    const sRange = { low: 0, high: length > 0 ? length : 1 };
    const sTicks = niceRange(sRange.low, sRange.high);
    const box = { left: 52, top: 24, right: cssWidth - 10, bottom: cssHeight - 34 };
    const x = (s) => box.left + (s - sRange.low) / (sRange.high - sRange.low) * (box.right - box.left);
    const y = (v) => box.bottom - (v - values.low) / (values.high - values.low) * (box.bottom - box.top);
    layout = { box, sRange, x };
    g.font = '11px system-ui, sans-serif';
    g.strokeStyle = '#ddd';
    g.fillStyle = '#333';
    g.lineWidth = 1;
    g.textAlign = 'right';
    g.textBaseline = 'middle';
    for (let v = values.low; v <= values.high + values.step / 2; v += values.step) {
      g.beginPath(); g.moveTo(box.left, y(v)); g.lineTo(box.right, y(v)); g.stroke();
      g.fillText(label(v), box.left - 4, y(v));
    }
    g.textAlign = 'center';
    g.textBaseline = 'top';
    for (let s = 0; s <= sRange.high + sTicks.step / 2; s += sTicks.step) {
      if (s > sRange.high + 1e-9 * sTicks.step) break;
      g.beginPath(); g.moveTo(x(s), box.top); g.lineTo(x(s), box.bottom); g.stroke();
      g.fillText(label(s), x(s), box.bottom + 3);
    }
    g.fillText('s', (box.left + box.right) / 2, box.bottom + 17);
    g.strokeStyle = '#888';
    g.strokeRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
    // The legend above the plot.
    let legendX = box.left;
    g.textAlign = 'left';
    g.textBaseline = 'middle';
    for (const [name, colour] of [['\u03ba(s)', colours.kappa], ['\u03c4(s)', colours.tau], ['s*', colours.marker],
                                  ['\u03ba = 0', colours.kappa]]) {
      g.fillStyle = colour;
      g.fillRect(legendX, 8, 14, 6);
      g.fillStyle = '#333';
      g.fillText(name, legendX + 18, 11);
      legendX += 26 + g.measureText(name).width;
    }
    g.save();
    g.beginPath();
    g.rect(box.left, box.top, box.right - box.left, box.bottom - box.top);
    g.clip();
    g.lineWidth = 1.5;
    for (const [column, colour] of [[1, colours.kappa], [2, colours.tau]]) {
      g.strokeStyle = colour;
      g.beginPath();
      let drawing = false;
      for (let i = 0; i < count; ++i) {
        const v = data[i * stride + column];
        if (!Number.isFinite(v)) { drawing = false; continue; }
        const px = x(data[i * stride]), py = y(v);
        if (drawing) g.lineTo(px, py); else g.moveTo(px, py);
        drawing = true;
      }
      g.stroke();
    }
    g.fillStyle = colours.kappa;
    for (const s of state.zeros) {
      g.beginPath(); g.arc(x(s), y(0), 4, 0, 2 * Math.PI); g.fill();
    }
    g.restore();
  }
  function pickAt(e) {
    if (!layout) return;
    const r = plot.getBoundingClientRect();
    const { box: b, sRange } = layout;
    const s = sRange.low + (e.clientX - r.left - b.left) / (b.right - b.left) * (sRange.high - sRange.low);
    actions.pick(s);
  }
  plot.addEventListener('pointerdown', (e) => {
    if (e.button !== 0) return;
    e.preventDefault();
    plot.setPointerCapture(e.pointerId);
    pickAt(e);
  });
  plot.addEventListener('pointermove', (e) => { if (e.buttons & 1) pickAt(e); });
  plot.addEventListener('pointerup', onLeave);
  new ResizeObserver(() => drawPlot()).observe(plot);

  // --- the indicatrices -------------------------------------------------------
  // T(s), N(s) and B(s) on the unit sphere as the picture's camera turns it:
  // the near half of each curve full, the far half faint, s* marked on each.
  const mostPoints = 2000;
  const frameColours = [[230, 30, 30], [40, 90, 255], [160, 0, 230]];
  function drawSphere() {
    if (sphere.hidden) return;
    const d = window.devicePixelRatio || 1;
    const side = sphere.clientWidth || 180;
    if (sphere.width !== Math.round(side * d)) { sphere.width = Math.round(side * d); sphere.height = sphere.width; }
    const g = sphere.getContext('2d');
    g.setTransform(d, 0, 0, d, 0, 0);
    g.fillStyle = 'rgb(24,24,24)';
    g.fillRect(0, 0, side, side);
    const radius = 0.45 * side, c = side / 2;
    g.strokeStyle = 'rgb(120,120,120)';
    g.lineWidth = 1;
    g.beginPath(); g.arc(c, c, radius, 0, 2 * Math.PI); g.stroke();
    const { profile: data, stride, count } = state;
    const m = state.turn || [1, 0, 0, 0, 1, 0, 0, 0, 1];
    if (count === 0) return;
    const place = (i, k) => {
      const o = i * stride + 3 + 3 * k;
      const v = [data[o], data[o + 1], data[o + 2]];
      const q = [0, 1, 2].map((r) => m[3 * r] * v[0] + m[3 * r + 1] * v[1] + m[3 * r + 2] * v[2]);
      return { x: c + radius * q[0], y: c - radius * q[1], depth: q[2] };
    };
    const step = Math.max(1, Math.floor(count / mostPoints));
    for (let k = 0; k < 3; ++k) {
      const [r, gr, b] = frameColours[k];
      let last = place(0, k);
      g.lineWidth = 1.5;
      for (let i = step; i < count; i += step) {
        const next = place(i, k);
        g.strokeStyle = last.depth >= 0 && next.depth >= 0 ? `rgb(${r},${gr},${b})` : `rgba(${r},${gr},${b},0.27)`;
        g.beginPath(); g.moveTo(last.x, last.y); g.lineTo(next.x, next.y); g.stroke();
        last = next;
      }
      const here = place(Math.min(count - 1, state.sample), k);
      g.fillStyle = `rgb(${r},${gr},${b})`;
      g.strokeStyle = '#000';
      g.lineWidth = 1;
      g.beginPath(); g.arc(here.x, here.y, 4, 0, 2 * Math.PI); g.fill(); g.stroke();
    }
  }

  // --- the share link ---------------------------------------------------------
  // "&at=S&show=frame,circle&panel=1" after the curve's part of the address,
  // only while something of the study is shown: an address without it opens
  // as it always did.
  function fragment() {
    if (!panel.open && state.shown === 0) return '';
    const names = shownNames.filter((n, k) => (state.shown & (1 << k)) !== 0);
    return `&at=${state.at}${names.length > 0 ? `&show=${names.join(',')}` : ''}${panel.open ? '&panel=1' : ''}`;
  }
  // The study part of a link, read once its curve is open; a part that
  // cannot be read is left out with one warning, the curve opened all the same.
  function restore(parts) {
    if (parts.length === 0) return;
    const read = new URLSearchParams(parts.join('&'));
    const at = Number(read.get('at'));
    const names = (read.get('show') || '').split(',').filter((n) => n !== '');
    const unknown = names.filter((n) => !shownNames.includes(n));
    if (!read.has('at') || !/^[-+0-9.eE]+$/.test(read.get('at')) || !Number.isFinite(at) || unknown.length > 0) {
      console.warn(`Volutrix: the study in the address was left out (${parts.join('&')})`);
      return;
    }
    const shown = names.reduce((bits, n) => bits | (1 << shownNames.indexOf(n)), 0);
    actions.restore(at, shown, read.get('panel') === '1');
  }

  return {
    point, profile, numbers, open, numbersBox, turn, fragment, restore,
    // Enter and Space on the panels' buttons are the buttons'; every other
    // key typed there is the picture's.
    ownsKey: (e) => e.target instanceof HTMLButtonElement && [panel, plotPane, box].some((d) => d.contains(e.target)) &&
      (e.key === 'Enter' || e.key === ' '),
    // For tests: what the panel shows, and the profile it plots.
    state: () => ({ sample: state.sample, count: state.count, at: state.at, values: state.values, note: state.note,
                    shown: state.shown, numbers: state.numbers, numbersLines: state.numbersLines, zeros: Array.from(state.zeros),
                    panel: panel.open, plot: plotPane.open, box: box.open ? field('curve-numbers-text').textContent : '',
                    playing: playing !== null }),
    profileColumns() {
      const { profile: data, stride, count } = state;
      const column = (k) => Array.from({ length: count }, (_, i) => data[i * stride + k]);
      return { s: column(0), kappa: column(1), tau: column(2) };
    },
    setPlaying,
  };
}
