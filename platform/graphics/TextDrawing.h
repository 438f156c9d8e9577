// Real-font text for the canvas: Pango over Cairo, with fontconfig choosing a fallback font for
// characters the main face lacks (other scripts, symbols, colour emoji). Layout keeps using the
// deterministic Font metrics, which decide the size and the cut of every text; this only paints
// the text so decided at its font's size, upright or italic, into the frame computed from them.
// The font machinery is set up on the first call, so a process that never draws text never loads
// a font. Only Canvas includes this header.
#pragma once
#include <cairo.h>

#include <string>

#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

namespace ui {

enum class TextAlignment;

// Paints one line of `text` into `r` with the source already set on `cr`: vertically centred,
// aligned horizontally, at the font's size. Never shrunk: should the real face run a hair wider
// than the metric model said, the line is ended with "…" inside the frame (`ellipsize`) or cut
// at the frame's sides.
void drawTextWithRealFont(cairo_t* cr, const std::string& text, const Rect& r, const Font& font,
                          TextAlignment alignment, bool ellipsize);

// The width the real font gives one line of text (points), for tests and callers that must
// know how far text reaches.
double realTextWidth(const std::string& text, const Font& font);

// How many characters of `text` no installed face has a glyph for (drawn as boxes).
int missingGlyphs(const std::string& text, const Font& font);

}  // namespace ui
