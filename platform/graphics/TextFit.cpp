#include "platform/graphics/TextFit.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

const std::string kEllipsis = "\xE2\x80\xA6";
// A text within this much of its room fits: rounding, not a longer text.
constexpr double kSlack = 0.01;

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The start of the code point before `end`.
size_t previousStart(const std::string& s, size_t end) {
  size_t at = end - 1;
  while (at > 0 && continuation(s[at])) --at;
  return at;
}

// The end of the code point starting at `at`.
size_t nextEnd(const std::string& s, size_t at) {
  size_t end = at + 1;
  while (end < s.size() && continuation(s[end])) ++end;
  return end;
}

std::string trimmedRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string trimmedLeft(std::string s) {
  size_t n = 0;
  while (n < s.size() && s[n] == ' ') ++n;
  return s.substr(n);
}

bool truncating(LineBreakMode mode) {
  return mode == LineBreakMode::TruncateHead || mode == LineBreakMode::TruncateTail ||
         mode == LineBreakMode::TruncateMiddle;
}

double widest(const Font& font, const std::vector<std::string>& lines) {
  double w = 0;
  for (const std::string& line : lines) w = std::max(w, font.widthOfText(line));
  return w;
}

// The lines of `text` at `font` in the room, the last one cut when more would follow.
FittedText linesAt(const std::string& text, const Font& font, double width, double height,
                   const TextFitRule& rule) {
  FittedText out;
  out.font = font;
  if (rule.numberOfLines == 1) {
    std::string line = asOneLine(text);
    out.cut = font.widthOfText(line) > width + kSlack;
    out.lines.push_back(out.cut ? truncatedToWidth(line, font, width, rule.mode) : line);
    out.width = font.widthOfText(out.lines.back());
    return out;
  }
  std::vector<std::string> lines = font.wrappedLines(text, width);
  size_t room = lines.size();
  if (rule.numberOfLines > 0) room = std::min(room, size_t(rule.numberOfLines));
  if (height > 0)
    room = std::min(room, std::max<size_t>(1, size_t((height + 0.5) / font.lineHeight())));
  if (room < lines.size()) {
    // The last line shown holds what it can of the rest of the text.
    std::string rest = lines[room - 1];
    for (size_t i = room; i < lines.size(); ++i) rest += " " + lines[i];
    lines.resize(room);
    const LineBreakMode mode = truncating(rule.mode) ? rule.mode : LineBreakMode::TruncateTail;
    lines.back() = truncatedToWidth(rest + kEllipsis, font, width, mode);
    if (lines.back().size() < kEllipsis.size() ||
        lines.back().compare(lines.back().size() - kEllipsis.size(), kEllipsis.size(),
                             kEllipsis) != 0)
      lines.back() = truncatedToWidth(lines.back() + " " + kEllipsis, font, width, mode);
    out.cut = true;
  }
  out.lines = std::move(lines);
  out.width = widest(font, out.lines);
  return out;
}

}  // namespace

std::string asOneLine(const std::string& text) {
  std::string s = text;
  for (char& c : s)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return s;
}

double TextFitRule::smallestSize(const Font& font) const {
  if (!shrinks) return font.pointSize();
  return font.pointSize() * (minimumScale > 0 ? std::min(1.0, minimumScale) : 0.75);
}

FittedText fitText(const std::string& text, const Font& font, double width, double height,
                   const TextFitRule& rule) {
  FittedText whole = linesAt(text, font, width, height, rule);
  if (!whole.cut || !rule.shrinks || text.empty()) return whole;
  const double smallest = rule.smallestSize(font);
  if (rule.numberOfLines == 1) {
    // Widths scale with the size: the one size that fits, unless it is below the minimum.
    const double full = font.widthOfText(asOneLine(text));
    const double size = std::max(smallest, font.pointSize() * width / full);
    return linesAt(text, font.fontWithSize(size), width, height, rule);
  }
  // Several lines: the largest size, in steps of a quarter point, at which the text is whole.
  for (double size = font.pointSize() - 0.25; size > smallest; size -= 0.25) {
    FittedText at = linesAt(text, font.fontWithSize(size), width, height, rule);
    if (!at.cut) return at;
  }
  return linesAt(text, font.fontWithSize(smallest), width, height, rule);
}

std::string truncatedToWidth(const std::string& text, const Font& font, double maxWidth,
                             LineBreakMode mode) {
  if (!truncating(mode) || font.widthOfText(text) <= maxWidth + kSlack) return text;
  auto fits = [&](const std::string& s) { return font.widthOfText(s) <= maxWidth + kSlack; };
  if (mode == LineBreakMode::TruncateTail) {
    std::string kept = text;
    while (!kept.empty()) {
      kept = trimmedRight(kept.substr(0, previousStart(kept, kept.size())));
      if (fits(kept + kEllipsis)) return kept + kEllipsis;
    }
    return kEllipsis;
  }
  if (mode == LineBreakMode::TruncateHead) {
    std::string kept = text;
    while (!kept.empty()) {
      kept = trimmedLeft(kept.substr(nextEnd(kept, 0)));
      if (fits(kEllipsis + kept)) return kEllipsis + kept;
    }
    return kEllipsis;
  }
  // The middle: drop characters from the longer side until the two ends and "…" fit.
  std::string head = text.substr(0, text.size() / 2), tail;
  while (!head.empty() && continuation(text[head.size()])) head.pop_back();
  tail = text.substr(head.size());
  while (!head.empty() || !tail.empty()) {
    if (head.size() >= tail.size() && !head.empty()) {
      head = head.substr(0, previousStart(head, head.size()));
    } else {
      tail = tail.substr(nextEnd(tail, 0));
    }
    const std::string s = trimmedRight(head) + kEllipsis + trimmedLeft(tail);
    if (fits(s)) return s;
  }
  return kEllipsis;
}

}  // namespace ui
