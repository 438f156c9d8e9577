#include "platform/graphics/WrappedText.h"

#include <algorithm>
#include <sstream>

namespace ui {

namespace {

// The first `n` code points of `s` and the rest.
std::pair<std::string, std::string> splitAt(const std::string& s, size_t n) {
  size_t seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (seen == n) return {s.substr(0, i), s.substr(i)};
      ++seen;
    }
  }
  return {s, ""};
}

}  // namespace

std::vector<std::string> wrappedLines(const std::string& text, const Font& font, double width) {
  size_t perLine = std::max<size_t>(1, size_t(width / std::max(font.advance(), 1e-9)));
  std::vector<std::string> lines;
  std::istringstream paragraphs(text);
  std::string para;
  while (std::getline(paragraphs, para)) {
    std::istringstream words(para);
    std::string word, current;
    size_t length = 0;
    while (words >> word) {
      size_t w = Font::codePoints(word);
      if (length != 0 && length + 1 + w <= perLine) {
        current += " " + word;
        length += 1 + w;
        continue;
      }
      if (length != 0) lines.push_back(current);
      while (w > perLine) {
        auto [head, tail] = splitAt(word, perLine);
        lines.push_back(head);
        word = tail;
        w -= perLine;
      }
      current = word;
      length = w;
    }
    lines.push_back(current);
  }
  if (lines.empty()) lines.push_back("");
  return lines;
}

void drawWrappedText(Canvas& canvas, const std::string& text, const Rect& r, const Font& font,
                     const Color& color, TextAlignment alignment, int maxLines) {
  if (text.empty()) return;
  std::vector<std::string> lines = wrappedLines(text, font, r.width());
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
