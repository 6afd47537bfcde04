// The bridge from the module to the page's study panel: each function of
// web/page_study_bridge.h hands its arguments to Module.page.study
// (web/study_panel.js), texts decoded from UTF-8.
mergeInto(LibraryManager.library, {
  vx_page_study_point: function (sample, count, at, values, note, shown) {
    Module.page.study.point(sample, count, UTF8ToString(at), UTF8ToString(values), UTF8ToString(note), shown);
  },
  vx_page_study_profile: function (data, count, stride, zeroCount) {
    var first = data >> 3;
    Module.page.study.profile(HEAPF64.slice(first, first + count * stride), count, stride,
                              HEAPF64.slice(first + count * stride, first + count * stride + zeroCount));
  },
  vx_page_study_numbers: function (report, lines) {
    Module.page.study.numbers(UTF8ToString(report), UTF8ToString(lines));
  },
  vx_page_study_open: function () { Module.page.study.open(); },
  vx_page_curve_numbers: function (report) { Module.page.study.numbersBox(UTF8ToString(report)); },
  vx_page_study_turn: function (rows) {
    Module.page.study.turn(HEAPF64.slice(rows >> 3, (rows >> 3) + 9));
  },
});
