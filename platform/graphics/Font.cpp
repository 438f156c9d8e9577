#include "platform/graphics/Font.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace ui {

Font Font::fontWithName(const std::string& name, double size) {
  bool bold = name.find("Bold") != std::string::npos || name.find("bold") != std::string::npos;
  return Font(name, size, bold);
}

size_t Font::codePoints(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

double Font::widthOfText(const std::string& text) const {
  return static_cast<double>(codePoints(text)) * advance();
}

Size Font::sizeOfText(const std::string& text) const {
  return Size{widthOfText(text), lineHeight()};
}

Size Font::sizeOfText(const std::string& text, double maxWidth) const {
  size_t perLine = maxWidth > 0 ? std::max<size_t>(1, size_t(maxWidth / advance())) : SIZE_MAX;
  size_t widest = 0;
  int lines = 0;
  std::istringstream paragraphs(text);
  std::string para;
  while (std::getline(paragraphs, para)) {
    // Greedy wrap by words; a word longer than a line is cut.
    std::istringstream words(para);
    std::string word;
    size_t current = 0;
    ++lines;
    while (words >> word) {
      size_t w = codePoints(word);
      if (current != 0 && current + 1 + w <= perLine) {
        current += 1 + w;
        continue;
      }
      if (current != 0) {
        widest = std::max(widest, current);
        ++lines;
      }
      if (w > perLine) {
        lines += int((w - 1) / perLine);
        widest = perLine;
        current = w - ((w - 1) / perLine) * perLine;
      } else {
        current = w;
      }
    }
    widest = std::max(widest, current);
  }
  if (lines == 0) lines = 1;
  return Size{std::ceil(double(widest) * advance()), std::ceil(lines * lineHeight())};
}

}  // namespace ui
