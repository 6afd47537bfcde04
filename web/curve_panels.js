'use strict';
// The typed curve in the page: the Custom Curve panel (κ(s) and τ(s), the
// parameters a, b, c on sliders over ranges of their own, the reasons with
// the character marked, applied as it is typed, at most once a frame) and
// the Set Values dialog. The module reads the fields (text) and says what
// it refused (refusal); `actions` reaches the module: apply(a, b, c,
// gesture), close(restore), applyValues().
function VolutrixCurvePanels(actions) {
  const sliderSteps = 1000;
  const panel = document.getElementById('custom-curve');
  const values = document.getElementById('set-values');
  const field = (id) => document.getElementById(id);
  const functions = [field('kappa'), field('tau')];
  const valueFields = ['steps', 'width', 'step-size', 'kappa-mult', 'tau-mult'].map((id) => field(`value-${id}`));
  const names = ['\u03ba(s)', '\u03c4(s)'];
  const rows = ['a', 'b', 'c'].map((name) => ({
    slider: field(`${name}-slider`), value: field(`${name}-value`), from: field(`${name}-from`), to: field(`${name}-to`),
  }));
  let pending = false;

  const number = (input) => Number(input.value);
  function placeSlider(row) {
    const from = number(row.from), to = number(row.to), v = number(row.value);
    if (!(to > from)) return;
    row.slider.value = String(Math.round(sliderSteps * Math.min(1, Math.max(0, (v - from) / (to - from)))));
  }
  function setParameter(row, v) {
    row.value.value = String(v);
    if (v < number(row.from)) row.from.value = String(v);
    if (v > number(row.to)) row.to.value = String(v);
    placeSlider(row);
  }
  function parameters() {
    return rows.map((row) => { const v = number(row.value); return Number.isFinite(v) ? v : 0; });
  }
  // The edits of one control in quick succession (a drag, a word typed) are
  // one gesture: one step to undo.
  const gestureGapMs = 1500;
  let gesture = 0, gestureSource = null, lastEditAt = 0;
  function edited(source) {
    const now = performance.now();
    if (source !== gestureSource || now - lastEditAt > gestureGapMs) ++gesture;
    gestureSource = source;
    lastEditAt = now;
    scheduleApply();
  }
  function applyNow() {
    pending = false;
    return actions.apply(...parameters(), gesture);
  }
  // Typing and dragging apply at the next frame, once for all the changes
  // made before it.
  function scheduleApply() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(applyNow);
  }
  for (const row of rows) {
    row.slider.addEventListener('input', () => {
      const from = number(row.from), to = number(row.to);
      row.value.value = String(from + (to - from) * Number(row.slider.value) / sliderSteps);
      edited(row.slider);
    });
    row.value.addEventListener('input', () => { placeSlider(row); edited(row.value); });
    row.from.addEventListener('input', () => placeSlider(row));
    row.to.addEventListener('input', () => placeSlider(row));
  }
  for (const input of functions) input.addEventListener('input', () => edited(input));

  function close(restore) {
    pending = false;
    panel.close();
    actions.close(restore);
  }
  field('custom-ok').addEventListener('click', () => { if (applyNow()) close(false); });
  field('custom-apply').addEventListener('click', () => applyNow());
  field('custom-cancel').addEventListener('click', () => close(true));
  panel.addEventListener('cancel', (e) => { e.preventDefault(); close(true); });

  field('values-ok').addEventListener('click', () => { if (actions.applyValues()) values.close(); });
  field('values-apply').addEventListener('click', () => actions.applyValues());
  field('values-cancel').addEventListener('click', () => values.close());

  function showReason(line, text, input, position) {
    line.textContent = '';
    if (input) input.setAttribute('aria-invalid', text ? 'true' : 'false');
    if (!text) return;
    line.append(text);
    if (input && position > 0 && input.value.length > 0) {
      // The text with the character the reason is about marked.
      const at = Math.min(position, input.value.length) - 1;
      const shown = document.createElement('code');
      const mark = document.createElement('mark');
      mark.textContent = input.value[at];
      shown.append(input.value.slice(0, at), mark, input.value.slice(at + 1));
      line.append(': ', shown);
    }
  }

  return {
    openCustomCurve(kappa, tau, numbers) {
      functions[0].value = kappa;
      functions[1].value = tau;
      rows.forEach((row, k) => {
        if (!panel.open) { row.from.value = '-5'; row.to.value = '5'; }
        setParameter(row, numbers[k]);
      });
      for (let k = 0; k < 4; ++k) this.refusal(k, 0, '');
      if (!panel.open) panel.show();
      functions[0].focus();
    },
    // The open panel shows the curve an undo or redo put back; the keys
    // stay where they were (a second Ctrl+Z undoes again).
    followCustomCurve(kappa, tau, numbers) {
      if (!panel.open) return;
      pending = false;
      functions[0].value = kappa;
      functions[1].value = tau;
      rows.forEach((row, k) => setParameter(row, numbers[k]));
      for (let k = 0; k < 4; ++k) this.refusal(k, 0, '');
    },
    openSetValues(numbers) {
      valueFields.forEach((input, k) => { input.value = String(numbers[k]); });
      for (let k = 10; k <= 16; ++k) this.refusal(k, 0, '');
      if (!values.open) values.showModal();
      valueFields[0].focus();
    },
    text(which) {
      if (which === 0 || which === 1) return functions[which].value;
      if (which >= 10 && which < 15) return valueFields[which - 10].value;
      return '';
    },
    refusal(which, position, reason) {
      if (which === 0 || which === 1) {
        showReason(field(`${which === 0 ? 'kappa' : 'tau'}-error`), reason, functions[which], position);
      } else if (which === 2 || which === 3) {
        showReason(field('value-error'), reason &&
          `${names[which - 2]} is ${reason}: the curve is not applied; the picture stays as it was.`, null, 0);
      } else if (which >= 10 && which < 15) {
        showReason(field(`${valueFields[which - 10].id}-error`), reason, valueFields[which - 10], 0);
      } else if (which === 15 || which === 16) {
        showReason(field('values-error'), reason &&
          `${names[which - 15]} of the custom curve is ${reason} with these values: nothing is applied.`, null, 0);
      }
    },
    // Keys typed in a panel are the panel's, not the program's.
    contains: (target) => panel.contains(target) || values.contains(target),
    get modal() { return values.open; },
  };
}
