'use strict';
// Parameters > Close the Curve... in the page: pick a, b, c (of a typed
// curve) or the Number of Steps; the module finds the value nearest the
// current one at which the curve closes best and says it with the gap before
// and after (show), and OK applies it. `actions` reaches the module:
// search(parameter), apply() (true when applied), closed().
function VolutrixCloseCurve(actions) {
  const dialog = document.getElementById('close-curve');
  const choices = Array.from(dialog.querySelectorAll('input[name="closing"]'));
  const field = (id) => document.getElementById(id);
  const [value, before, after, reason, ok] = ['closing-value', 'closing-before', 'closing-after', 'closing-error',
                                              'closing-ok'].map(field);

  for (const choice of choices) {
    choice.addEventListener('change', () => { if (choice.checked) actions.search(Number(choice.value)); });
  }
  ok.addEventListener('click', () => { if (actions.apply()) dialog.close(); });
  field('closing-cancel').addEventListener('click', () => dialog.close());
  dialog.addEventListener('close', () => actions.closed());

  return {
    open(applies) {
      choices.forEach((choice, k) => {
        choice.disabled = (applies & (1 << k)) === 0;
        choice.checked = false;
      });
      const first = choices.find((choice) => !choice.disabled);
      if (first) first.checked = true;
      [value, before, after, reason].forEach((e) => { e.textContent = ''; });
      ok.disabled = true;
      if (!dialog.open) dialog.showModal();
      (first || field('closing-cancel')).focus();
    },
    show(parameter, found, valueText, gapBefore, gapAfter) {
      choices.forEach((choice, k) => { choice.checked = k === parameter; });
      reason.textContent = '';
      value.textContent = valueText;
      before.textContent = gapBefore;
      after.textContent = found ? gapAfter : '';
      ok.disabled = !found;
    },
    refused(text) { reason.textContent = text; },
    // Keys typed in the dialog are its own, not the program's.
    contains: (target) => dialog.contains(target),
  };
}
