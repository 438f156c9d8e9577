// Text on several lines in a frame: words wrapped at the frame's width as the layout measured them
// (fitText), each line painted by the canvas in the real font, the block centred vertically, the
// last line ended with "…" when more would follow. Value functions; the canvas's thread.
#pragma once
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextFit.h"

namespace ui {

// Draws at most `maxLines` lines (0: as many as the frame's height holds, at least one).
void drawWrappedText(Canvas& canvas, const FittedText& fitted, const Rect& r, const Color& color,
                     TextAlignment alignment);
void drawWrappedText(Canvas& canvas, const std::string& text, const Rect& r, const Font& font,
                     const Color& color, TextAlignment alignment, int maxLines = 0);

}  // namespace ui
