#include "platform/graphics/WrappedText.h"

#include <algorithm>

namespace ui {

void drawWrappedText(Canvas& canvas, const std::string& text, const Rect& r, const Font& font,
                     const Color& color, TextAlignment alignment, int maxLines) {
  if (text.empty()) return;
  std::vector<std::string> lines = font.wrappedLines(text, r.width());
  size_t fits = std::max<size_t>(1, size_t((r.height() + 0.5) / font.lineHeight()));
  size_t shown = std::min(lines.size(), maxLines > 0 ? std::min(size_t(maxLines), fits) : fits);
  double y = r.minY() + (r.height() - double(shown) * font.lineHeight()) / 2;
  for (size_t i = 0; i < shown; ++i) {
    std::string line = lines[i];
    if (i + 1 == shown && shown < lines.size()) line += "…";
    canvas.drawText(line, Rect(r.minX(), y, r.width(), font.lineHeight()), font, color, alignment);
    y += font.lineHeight();
  }
}

}  // namespace ui
