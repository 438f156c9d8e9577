/*
 * Measures and wraps text from width tables, without opening a font. The font's name and bold flag
 * pick one of three tables, each code point is looked up there in thousandths of the size, and the
 * sums give the widths. Wrapping breaks text by those widths, and the size of wrapped text is
 * measured from the resulting lines. Text is read as UTF-8.
 */
#include "platform/graphics/Font.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "platform/graphics/FontMetricsTable.h"

namespace ui {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Decodes the UTF-8 code point at `i` and moves past it; a stray byte reads as itself.
char32_t next(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // The lead byte tells how many bytes follow: E2 82 AC has two and decodes to 0x20AC. A sequence
  // cut short ends at the first byte that doesn't continue it, so i moves at least one byte and
  // callers' loops end.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
  for (; extra > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; --extra)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
}

struct Table {
  const fontmetrics::Run* runs;
  size_t count;
};

Table tableFor(drawingfont::Weight w) {
  switch (w) {
    case drawingfont::Weight::Bold:
      return {fontmetrics::kBold, fontmetrics::kBoldCount};
    case drawingfont::Weight::Light:
      return {fontmetrics::kLight, fontmetrics::kLightCount};
    case drawingfont::Weight::Regular:
      break;
  }
  return {fontmetrics::kRegular, fontmetrics::kRegularCount};
}

// Thousandths of the size; characters outside the measured scripts take the width of their kind
// (wide East Asian ones a full em, others an average letter).
int thousandths(const Table& t, char32_t cp) {
  // Must precede the control character test below, which would give these no width.
  if (cp == '\n' || cp == '\r' || cp == '\t') cp = ' ';
  const fontmetrics::Run* end = t.runs + t.count;
  // Finds the first run starting after cp, so only the run before it can hold cp. The runs must be
  // sorted by first and not overlap.
  const fontmetrics::Run* r = std::upper_bound(
      t.runs, end, cp, [](char32_t c, const fontmetrics::Run& run) { return c < run.first; });
  if (r != t.runs && cp <= (r - 1)->last) return (r - 1)->width;
  if (cp < 0x20) return 0;
  bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
              (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
              (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
              (cp >= 0x1F300 && cp <= 0x1FAFF) || cp >= 0x20000;
  return wide ? 1000 : 600;
}

// The first code points of `s` that fit in `width` (at least one) and the rest.
std::pair<std::string, std::string> cutAt(const Font& font, const std::string& s, double width) {
  double used = 0;
  size_t i = 0;
  while (i < s.size()) {
    size_t at = i;
    used += font.advanceOf(next(s, i));
    // The first code point is let through even when too wide, so the head is never empty for a
    // non-empty string.
    if (used > width && at > 0) return {s.substr(0, at), s.substr(at)};
  }
  return {s, ""};
}

}  // namespace

Font Font::fontWithName(const std::string& name, double size) {
  bool bold = name.find("Bold") != std::string::npos || name.find("bold") != std::string::npos;
  return Font(name, size, bold);
}

drawingfont::Weight Font::weight() const {
  std::string name = lower(name_);
  // Bold is tested first, so a name with both bold and light measures as bold.
  if (bold_ || name.find("bold") != std::string::npos) return drawingfont::Weight::Bold;
  if (name.find("light") != std::string::npos || name.find("thin") != std::string::npos)
    return drawingfont::Weight::Light;
  return drawingfont::Weight::Regular;
}

bool Font::isItalic() const {
  std::string name = lower(name_);
  return name.find("italic") != std::string::npos || name.find("oblique") != std::string::npos;
}

size_t Font::codePoints(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) {
    // Continuation bytes are skipped, so each character counts once, by its lead byte.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

double Font::advanceOf(char32_t codePoint) const {
  return thousandths(tableFor(weight()), codePoint) * size_ / 1000.0;
}

double Font::widthOfText(const std::string& text) const {
  Table t = tableFor(weight());
  long total = 0;
  for (size_t i = 0; i < text.size();) total += thousandths(t, next(text, i));
  // Whole thousandths are summed and scaled once, so rounding doesn't build up: 600 and 1000 at
  // size 10 make 16.
  return double(total) * size_ / 1000.0;
}

Size Font::sizeOfText(const std::string& text) const {
  return Size{widthOfText(text), lineHeight()};
}

std::vector<std::string> Font::wrappedLines(const std::string& text, double maxWidth) const {
  // Zero or less means no limit: only newlines break the text.
  const double limit = maxWidth > 0 ? maxWidth : INFINITY;
  const double space = advanceOf(' ');
  std::vector<std::string> lines;
  std::istringstream paragraphs(text);
  std::string para;
  while (std::getline(paragraphs, para)) {
    std::istringstream words(para);
    std::string word, current;
    double length = 0;
    bool started = false;
    while (words >> word) {
      double w = widthOfText(word);
      // With a limit of 100, a space of 5 and a line at 60, a word of 30 fits at 95; a further
      // word of 10 would reach 110 and starts a new line. Runs of spaces become one.
      if (started && length + space + w <= limit) {
        current += " " + word;
        length += space + w;
        continue;
      }
      if (started) lines.push_back(current);
      // A word wider than a whole line is cut into pieces; the last piece stays as the current
      // line, and later words may join it.
      while (w > limit) {
        auto [head, tail] = cutAt(*this, word, limit);
        // A single code point wider than the limit can't be cut further; without this the loop
        // would never end.
        if (tail.empty()) break;
        lines.push_back(head);
        word = tail;
        w = widthOfText(word);
      }
      current = word;
      length = w;
      started = true;
    }
    // Also runs for a paragraph without words, so a blank line keeps its height.
    lines.push_back(current);
  }
  // Empty text yields no paragraph at all, yet still takes one line.
  if (lines.empty()) lines.push_back("");
  return lines;
}

Size Font::sizeOfText(const std::string& text, double maxWidth) const {
  double widest = 0;
  std::vector<std::string> lines = wrappedLines(text, maxWidth);
  for (const std::string& line : lines) widest = std::max(widest, widthOfText(line));
  return Size{std::ceil(widest), std::ceil(double(lines.size()) * lineHeight())};
}

}  // namespace ui
