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

std::string truncatedToWidth(const std::string& text, const Font& font, double maxWidth) {
  if (font.widthOfText(text) <= maxWidth) return text;
  static const std::string kEllipsis = "\xE2\x80\xA6";
  std::string kept = text;
  while (!kept.empty()) {
    // Drop the last character (its continuation bytes with it), then any space before it.
    size_t cut = kept.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80) --cut;
    kept.erase(cut);
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    if (font.widthOfText(kept + kEllipsis) <= maxWidth) return kept + kEllipsis;
  }
  return kEllipsis;
}

}  // namespace ui
