'use strict';
// One of the window's scroll bars, speaking the program's scroll codes: an
// arrow is a line, the trough beside the thumb a page (both repeat while
// held), dragging the thumb reports thumb-track positions and letting it go
// thumb-position. The thumb shows where the program keeps it.
const VolutrixScroll = Object.freeze({
  LineUp: 0, LineDown: 1, PageUp: 2, PageDown: 3, ThumbPosition: 4, ThumbTrack: 5,
});

function VolutrixScrollBar(element, vertical, onScroll) {
  const state = { minimum: 0, maximum: 100, position: 0 };
  let dragging = null;  // { grab, position } while the thumb is held
  let repeat = 0;

  element.setAttribute('role', 'scrollbar');
  element.setAttribute('aria-orientation', vertical ? 'vertical' : 'horizontal');
  element.setAttribute('aria-controls', 'client');
  element.setAttribute('aria-label', vertical ? 'Vertical pan' : 'Horizontal pan');
  const back = document.createElement('button');
  const forth = document.createElement('button');
  back.type = forth.type = 'button';
  back.tabIndex = forth.tabIndex = -1;
  back.className = forth.className = 'arrow';
  back.textContent = vertical ? '\u25b2' : '\u25c0';
  forth.textContent = vertical ? '\u25bc' : '\u25b6';
  back.setAttribute('aria-label', vertical ? 'Up' : 'Left');
  forth.setAttribute('aria-label', vertical ? 'Down' : 'Right');
  const trough = document.createElement('div');
  trough.className = 'trough';
  const thumb = document.createElement('div');
  thumb.className = 'thumb';
  trough.append(thumb);
  element.append(back, trough, forth);

  const along = (r) => (vertical ? r.height : r.width);
  const startOf = (r) => (vertical ? r.top : r.left);
  const pointerAt = (e) => (vertical ? e.clientY : e.clientX);

  function geometry() {
    const length = along(trough.getBoundingClientRect());
    // The thumb's length says how much a page is: an eighth of the range.
    const thumbLength = Math.min(length, Math.max(12, length / 9));
    return { length, thumbLength, free: Math.max(0, length - thumbLength) };
  }

  function low() { return Math.min(state.minimum, state.maximum); }
  function high() { return Math.max(state.minimum, state.maximum); }

  function place(position) {
    const g = geometry();
    const span = high() - low();
    const fraction = span > 0 ? (Math.min(high(), Math.max(low(), position)) - low()) / span : 0;
    const offset = fraction * g.free;
    if (vertical) { thumb.style.top = offset + 'px'; thumb.style.height = g.thumbLength + 'px'; }
    else { thumb.style.left = offset + 'px'; thumb.style.width = g.thumbLength + 'px'; }
  }

  function positionAt(clientCoordinate, grab) {
    const g = geometry();
    const offset = clientCoordinate - startOf(trough.getBoundingClientRect()) - grab;
    const fraction = g.free > 0 ? Math.min(1, Math.max(0, offset / g.free)) : 0;
    return Math.round(low() + fraction * (high() - low()));
  }

  function stopRepeat() { clearTimeout(repeat); clearInterval(repeat); repeat = 0; }

  function held(send) {
    send();
    stopRepeat();
    repeat = setTimeout(() => { repeat = setInterval(send, 50); }, 400);
  }

  for (const [button, code] of [[back, VolutrixScroll.LineUp], [forth, VolutrixScroll.LineDown]]) {
    button.addEventListener('pointerdown', (e) => {
      if (e.button !== 0) return;
      e.preventDefault();
      button.setPointerCapture(e.pointerId);
      held(() => onScroll(code, 0));
    });
    button.addEventListener('pointerup', stopRepeat);
    button.addEventListener('pointercancel', stopRepeat);
  }

  trough.addEventListener('pointerdown', (e) => {
    if (e.button !== 0) return;
    e.preventDefault();
    trough.setPointerCapture(e.pointerId);
    const t = thumb.getBoundingClientRect();
    if (e.target === thumb) {
      dragging = { grab: pointerAt(e) - startOf(t), position: state.position };
      return;
    }
    const code = pointerAt(e) < startOf(t) ? VolutrixScroll.PageUp : VolutrixScroll.PageDown;
    held(() => onScroll(code, 0));
  });
  trough.addEventListener('pointermove', (e) => {
    if (!dragging) return;
    const position = positionAt(pointerAt(e), dragging.grab);
    place(position);
    if (position !== dragging.position) {
      dragging.position = position;
      onScroll(VolutrixScroll.ThumbTrack, position);
    }
  });
  const release = (e) => {
    stopRepeat();
    if (!dragging) return;
    const position = e.type === 'pointercancel' ? dragging.position : positionAt(pointerAt(e), dragging.grab);
    dragging = null;
    onScroll(VolutrixScroll.ThumbPosition, position);
    place(state.position);
  };
  trough.addEventListener('pointerup', release);
  trough.addEventListener('pointercancel', release);
  new ResizeObserver(() => { if (!dragging) place(state.position); }).observe(trough);

  return {
    show(visible) { element.hidden = !visible; },
    set(minimum, maximum, position) {
      Object.assign(state, { minimum, maximum, position });
      element.setAttribute('aria-valuemin', String(low()));
      element.setAttribute('aria-valuemax', String(high()));
      element.setAttribute('aria-valuenow', String(position));
      if (!dragging) place(position);
    },
    thumb,
  };
}
