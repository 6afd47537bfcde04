#pragma once

#include <cstdint>

// What the page around the program offers it: the functions of the page's
// script (web/page.js) that the web backend calls, bound by the bridge in
// page_bridge.js. Strings are Latin-1 text, as the program's resources are.
extern "C" {

void vx_page_title(const char* title);
// The menu bar, line by line in order: `depth` 0 is an entry of the bar, 1 an
// item of its drop-down, 2 an item of a sub-menu; `popup` when deeper lines
// follow. Text keeps its '&' mnemonics; an empty text is a separator.
void vx_page_menu_item(int depth, const char* text, int id, int checked, int popup);
void vx_page_menu_done();
void vx_page_scroll_bars(int horizontal, int vertical);
// Pixels of the client area changed within [left, right) x [top, bottom):
// `rgba` holds width x height pixels, four bytes each, in the page's order.
void vx_page_present(const std::uint8_t* rgba, int width, int height, int left, int top, int right,
                     int bottom);
void vx_page_check(int id, int checked);
void vx_page_scroll(int vertical, int minimum, int maximum, int position);
void vx_page_message_box(const char* text, const char* caption, int style);
int vx_page_help(const char* file);
void vx_page_ended(int exitCode);
}
