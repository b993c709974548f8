// Sizes of the page's controls and of the message boxes at the device's
// density, computed without widgets. Every size comes from the same scale as
// the page layout, so an input, a label and a dialog on one screen match.
#ifndef PXVIEW_PRESENTATION_CONTROL_METRICS_H_
#define PXVIEW_PRESENTATION_CONTROL_METRICS_H_

#include "presentation/screen_geometry.h"

namespace px {

// The least side of anything a thumb taps: 7 mm at `dpi` dots per inch
// (27 pixels at 96 dpi, 53 at 192).
int TouchTarget(int dpi);

// `length`, or the touch target at `dpi` where `length` is shorter: the rule
// that enlarges a drawn size that a thumb could not hit.
int ThumbSized(int length, int dpi);

// A photo, video, voice or stopwatch button whose caption needs
// `content_width` x `content_height`: at least s(200) x s(25), and a thumb
// high; (0, 0, width, height).
Rect MediaButtonSize(int content_width, int content_height, const ScreenScale& scale);

// The font height in pixels of a text sized `points` at 96 dpi: points times
// the whole-number factor, as the labels are drawn.
int FontPixelHeight(int points, const ScreenScale& scale);

// The font size of an option's label, and of the text typed into a field, for
// an item of font size `item_font_size`: a little larger than the item, s(4).
int LabelFontSize(int item_font_size, const ScreenScale& scale);

// Room between a field's or a button's border and its text, above and below.
int ControlPadding(const ScreenScale& scale);

// The height of an input field for `lines` lines (one when fewer than 2) of
// text whose line is `line_height` pixels high, with the padding above and
// below; never lower than the line of s(20) that a thumb needs.
int EditFieldHeight(int lines, int line_height, const ScreenScale& scale);

// The font height of a message box's text and buttons: that of the
// navigation bar's captions, so a box reads like the bar under it.
int MessageFontHeight(const ScreenScale& scale);

// A message box button holds one line `line_height` high with the padding,
// and is never lower than the navigation bar.
int MessageButtonHeight(int line_height, const ScreenScale& scale);

// The width of a message box that would be `natural_width` wide: enough for
// the longest line of its text (`longest_line` pixels) beside its icon and
// margins (`chrome`), never more than `available`. A text longer than that
// wraps over the whole width instead of in a narrow column.
int MessageBoxWidth(int natural_width, int longest_line, int chrome, int available);

// A box `width` x `height` centred on `frame`, made no wider than
// `screen_width` (it wraps its text instead) and kept on the screen.
Rect MessageBoxRect(const Rect& frame, int width, int height, int screen_width);

// The pixel size of a caption's font: `wanted`, or as much smaller as a
// caption `text_width` pixels wide at `wanted` needs to fit `available`
// pixels (never below 1), so a long word is never cut at the button's edge.
int FittingFontPixels(int wanted, int text_width, int available);

// The width of a table's answer columns, from the table's column width
// `table_width` scaled by the whole-number factor. A survey that
// set the width (`given`) keeps exactly that. Otherwise the column is a thumb
// wide at least and widened to hold the longest header word (`longest_word`
// pixels at the header font) with the padding on both sides, but only so far
// that the answer columns leave the first column a third of `usable_width`
// (longer headers wrap) and room for its own longest word (`first_word`) with
// a padding after it: for that the answer columns give up their padding, but
// never their longest header word nor a thumb's width.
int TableColumnWidth(int table_width, bool given, int longest_word, int first_word, int columns,
                     int usable_width, const ScreenScale& scale);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_CONTROL_METRICS_H_
