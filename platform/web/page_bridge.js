// The bridge from the module to the page's script: each function of page.h
// hands its arguments, strings decoded, to Module.page (web/page.js).
mergeInto(LibraryManager.library, {
  vx_page_title: function (title) { Module.page.title(programText(title)); },
  vx_page_menu_item: function (depth, text, id, checked, popup) {
    Module.page.menuItem(depth, programText(text), id, checked !== 0, popup !== 0);
  },
  vx_page_menu_done: function () { Module.page.menuDone(); },
  vx_page_menu_begin: function () { Module.page.menuBegin(); },
  vx_page_scroll_bars: function (horizontal, vertical) {
    Module.page.scrollBars(horizontal !== 0, vertical !== 0);
  },
  vx_page_present: function (rgba, width, height, left, top, right, bottom) {
    Module.page.present(HEAPU8.buffer, rgba, width, height, left, top, right, bottom);
  },
  vx_page_check: function (id, checked) { Module.page.check(id, checked !== 0); },
  vx_page_scroll: function (vertical, minimum, maximum, position) {
    Module.page.scroll(vertical !== 0, minimum, maximum, position);
  },
  vx_page_message_box: function (text, caption, style) {
    Module.page.messageBox(programText(text), programText(caption), style);
  },
  vx_page_help: function (file) { return Module.page.help(latin1ToString(file)) ? 1 : 0; },
  vx_page_ended: function (exitCode) { Module.page.ended(exitCode); },
  vx_page_notice: function (text) { Module.page.notice(programText(text)); },
  vx_page_open_custom_curve: function (kappa, tau, a, b, c) {
    Module.page.openCustomCurve(latin1ToString(kappa), latin1ToString(tau), [a, b, c]);
  },
  vx_page_follow_custom_curve: function (kappa, tau, a, b, c) {
    Module.page.followCustomCurve(latin1ToString(kappa), latin1ToString(tau), [a, b, c]);
  },
  vx_page_open_set_values: function (steps, width, stepSize, kappaMultiplier, tauMultiplier) {
    Module.page.openSetValues([steps, width, stepSize, kappaMultiplier, tauMultiplier]);
  },
  vx_page_text: function (field, buffer, capacity) {
    // One byte a character: a character beyond Latin-1 becomes one the
    // expressions never use, so that it is refused where it stands.
    var text = Module.page.text(field);
    if (text.length < capacity) {
      for (var i = 0; i < text.length; ++i) {
        var c = text.charCodeAt(i);
        HEAPU8[buffer + i] = c > 0 && c <= 0xff ? c : 0x7f;
      }
      HEAPU8[buffer + text.length] = 0;
    }
    return text.length;
  },
  vx_page_picture: function (copy) { Module.page.picture(copy !== 0); },
  vx_page_picture_pixels: function (pixels, width, height, copy) {
    Module.page.picturePixels(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height, copy !== 0);
  },
  vx_page_curve_text: function (text, purpose) { Module.page.curveText(latin1ToString(text), purpose); },
  vx_page_choose_curve_file: function () { Module.page.chooseCurveFile(); },
  vx_page_curve_refused: function (message) { Module.page.curveRefused(latin1ToString(message)); },
  vx_page_refusal: function (field, position, reason) {
    Module.page.refusal(field, position, latin1ToString(reason));
  },
  vx_page_open_close_curve: function (applies) { Module.page.openCloseCurve(applies); },
  vx_page_closing: function (parameter, found, value, gapBefore, gapAfter) {
    Module.page.closing(parameter, found !== 0, latin1ToString(value), latin1ToString(gapBefore),
                        latin1ToString(gapAfter));
  },
  vx_page_closing_refused: function (reason) { Module.page.closingRefused(latin1ToString(reason)); },

  // The program's texts are Latin-1: one byte, one character.
  $latin1ToString: function (ptr) {
    var s = '';
    for (var c = HEAPU8[ptr]; c !== 0; c = HEAPU8[++ptr]) s += String.fromCharCode(c);
    return s;
  },
  // A text shown to the user reads as UTF-8 where it is UTF-8 beyond ASCII
  // (a message naming κ(s), a gallery curve's name), as Latin-1 otherwise:
  // ASCII reads the same either way.
  $programText: function (ptr) {
    var end = ptr;
    while (HEAPU8[end] !== 0) ++end;
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(HEAPU8.subarray(ptr, end));
    } catch (e) {
      return latin1ToString(ptr);
    }
  },
  $programText__deps: ['$latin1ToString'],
  vx_page_title__deps: ['$programText'],
  vx_page_menu_item__deps: ['$programText'],
  vx_page_message_box__deps: ['$programText'],
  vx_page_help__deps: ['$latin1ToString'],
  vx_page_notice__deps: ['$programText'],
  vx_page_open_custom_curve__deps: ['$latin1ToString'],
  vx_page_refusal__deps: ['$latin1ToString'],
  vx_page_curve_text__deps: ['$latin1ToString'],
  vx_page_curve_refused__deps: ['$latin1ToString'],
  vx_page_follow_custom_curve__deps: ['$latin1ToString'],
  vx_page_closing__deps: ['$latin1ToString'],
  vx_page_closing_refused__deps: ['$latin1ToString'],
});
