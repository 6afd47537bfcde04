// The bridge from the module to the page's script: each function of page.h
// hands its arguments, strings decoded, to Module.page (web/page.js).
mergeInto(LibraryManager.library, {
  vx_page_title: function (title) { Module.page.title(latin1ToString(title)); },
  vx_page_menu_item: function (depth, text, id, checked, popup) {
    Module.page.menuItem(depth, latin1ToString(text), id, checked !== 0, popup !== 0);
  },
  vx_page_menu_done: function () { Module.page.menuDone(); },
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
    Module.page.messageBox(latin1ToString(text), latin1ToString(caption), style);
  },
  vx_page_help: function (file) { return Module.page.help(latin1ToString(file)) ? 1 : 0; },
  vx_page_ended: function (exitCode) { Module.page.ended(exitCode); },

  // The program's texts are Latin-1: one byte, one character.
  $latin1ToString: function (ptr) {
    var s = '';
    for (var c = HEAPU8[ptr]; c !== 0; c = HEAPU8[++ptr]) s += String.fromCharCode(c);
    return s;
  },
  vx_page_title__deps: ['$latin1ToString'],
  vx_page_menu_item__deps: ['$latin1ToString'],
  vx_page_message_box__deps: ['$latin1ToString'],
  vx_page_help__deps: ['$latin1ToString'],
});
