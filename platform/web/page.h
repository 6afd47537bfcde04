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
// The menu changed: the lines that follow replace all the earlier ones.
void vx_page_menu_begin();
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
// A line the page shows over the picture (and in its console) until it is
// replaced; an empty text takes it away.
void vx_page_notice(const char* text);

// The typed curve's panel and the Set Values dialog, in the page's HTML.
// Opens the Custom Curve panel on these functions and parameters.
void vx_page_open_custom_curve(const char* kappa, const char* tau, double a, double b, double c);
// The open Custom Curve panel shows these functions and parameters (the
// curve an undo or redo put back), the focus left where it is.
void vx_page_follow_custom_curve(const char* kappa, const char* tau, double a, double b, double c);
// Opens Set Values on these five numbers.
void vx_page_open_set_values(int steps, double width, double stepSize, double kappaMultiplier,
                             double tauMultiplier);
// The text of one of the page's fields (PageField), Latin-1, copied into
// `buffer` with a terminating zero when it fits in `capacity` bytes; the
// answer is its length, so a longer text is asked for again.
int vx_page_text(int field, char* buffer, int capacity);
// Why the page's fields were refused: `field` is the one to mark (PageField),
// `position` the character (from 1; 0: none), `reason` on one line; an empty
// reason clears the field's line.
void vx_page_refusal(int field, int position, const char* reason);
// The picture as the canvas shows it, as a PNG: 0 saved as a download, 1
// put on the clipboard.
void vx_page_picture(int copy);
// A picture drawn off the window at a chosen size: `pixels` holds width x
// height pixels, four bytes each in the page's order with the fourth
// unused, valid only during the call. 0 saves it as a download, 1 puts it
// on the clipboard.
void vx_page_picture_pixels(const std::uint8_t* pixels, int width, int height, int copy);
// The curve and view as a curve file's text: `purpose` 0 for the page's
// address (its share link), 1 to save as a file.
void vx_page_curve_text(const char* text, int purpose);
// Asks the page for a curve file to open (its file picker).
void vx_page_choose_curve_file();
// A curve the page gave could not be opened: why, in one line.
void vx_page_curve_refused(const char* message);

// Parameters > Close the Curve..., in the page's HTML. Opens its dialog:
// bit k of `applies` when parameter k (a, b, c, the Number of Steps) can
// close the current curve.
void vx_page_open_close_curve(int applies);
// What the search for `parameter` found: the value as text ("a = 1.0053…"),
// or found = 0 for none nearby, and the gaps before and after as shown.
void vx_page_closing(int parameter, int found, const char* value, const char* gapBefore, const char* gapAfter);
// The value found could not be applied: why, in one line.
void vx_page_closing_refused(const char* reason);
}
