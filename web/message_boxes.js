'use strict';
// The program's message boxes as a modal <dialog>: its caption, its text and
// one OK button. Boxes asked for while one is open wait their turn. The page
// runs no step of the program while a box is open, as the desktop's loop
// waits for a box to be answered.
function VolutrixMessageBoxes(dialog, onAllClosed) {
  const waiting = [];
  const caption = dialog.querySelector('#box-caption');
  const text = dialog.querySelector('#box-text');
  const icon = dialog.querySelector('#box-icon');
  const iconOf = (style) => ({ 0x30: '\u26a0\ufe0f', 0x40: '\u2139\ufe0f', 0x10: '\u26d4', 0x20: '\u2753' })[style & 0xf0] || '';

  function showNext() {
    const box = waiting.shift();
    caption.textContent = box.caption;
    text.textContent = box.text;
    icon.textContent = iconOf(box.style);
    dialog.showModal();
  }

  dialog.addEventListener('close', () => {
    if (waiting.length > 0) showNext(); else onAllClosed();
  });

  return {
    show(boxText, boxCaption, style) {
      waiting.push({ text: boxText, caption: boxCaption, style });
      if (!dialog.open) showNext();
    },
    get open() { return dialog.open || waiting.length > 0; },
  };
}
