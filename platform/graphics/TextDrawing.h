// Real-font text for the canvas: Pango over Cairo, with fontconfig choosing a fallback font for
// characters the main face lacks (other scripts, symbols). Layout keeps using the deterministic
// Font metrics; this only paints text into the frames computed from them, shrinking the font
// where the real text is wider than its frame. The font machinery is set up on the first call,
// so a process that never draws text never loads a font. Only Canvas includes this header.
#pragma once
#include <cairo.h>

#include <string>

#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

namespace ui {

enum class TextAlignment;

// Paints one line of `text` into `r` with the source already set on `cr`: vertically centred,
// aligned horizontally, shrunk to the width where the real font is wider (cut below half size).
void drawTextWithRealFont(cairo_t* cr, const std::string& text, const Rect& r, const Font& font,
                          TextAlignment alignment);

// The width the real font gives one line of text (points), for tests and callers that must
// know how far text reaches.
double realTextWidth(const std::string& text, const Font& font);

}  // namespace ui
