/*
 * Paints fitted lines as one vertically centred block; the string overload fits the text to the
 * frame first and then hands over to the other.
 */
#include "platform/graphics/WrappedText.h"

namespace ui {

void drawWrappedText(Canvas& canvas, const FittedText& fitted, const Rect& r, const Color& color,
                     TextAlignment alignment) {
  const double line = fitted.font.lineHeight();
  // Three lines of 20 in a frame 100 high start 20 below its top.
  double y = r.minY() + (r.height() - double(fitted.lines.size()) * line) / 2;
  for (const std::string& text : fitted.lines) {
    canvas.drawText(text, Rect(r.minX(), y, r.width(), line), fitted.font, color, alignment);
    y += line;
  }
}

void drawWrappedText(Canvas& canvas, const std::string& text, const Rect& r, const Font& font,
                     const Color& color, TextAlignment alignment, int maxLines) {
  if (text.empty()) return;
  TextFitRule rule;
  rule.numberOfLines = maxLines > 0 ? maxLines : 0;
  drawWrappedText(canvas, fitText(text, font, r.width(), r.height(), rule), r, color, alignment);
}

}  // namespace ui
