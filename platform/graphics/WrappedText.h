// Text on several lines in a frame: words wrapped at the frame's width as the layout measured them
// (Font::wrappedLines), each line painted by the canvas in the real font, the block
// centred vertically. Value functions; the canvas's thread.
#pragma once
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"

namespace ui {

// Draws at most `maxLines` lines (0: as many as the frame's height holds, at least one).
void drawWrappedText(Canvas& canvas, const std::string& text, const Rect& r, const Font& font,
                     const Color& color, TextAlignment alignment, int maxLines = 0);

// `text` as one line no wider than `maxWidth`: whole when it fits, else cut between characters
// and ended with "…" (just "…" when nothing more fits).
std::string truncatedToWidth(const std::string& text, const Font& font, double maxWidth);

}  // namespace ui
