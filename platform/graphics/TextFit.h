// How a text fits its room, decided by the Font metric model alone: the size it is drawn at (a
// label that shrinks to fit goes no smaller than its minimum) and the lines it shows, cut the way
// its line break mode says. Labels draw exactly this, and the layout check and the text dump
// read it, so the three agree. Value functions, any thread.
#pragma once
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"

namespace ui {

// What a label asks of its text.
struct TextFitRule {
  int numberOfLines = 1;  // 0: as many as the room holds
  bool shrinks = false;   // the font size may shrink to fit the width
  // The smallest size as a share of the font's; 0: three quarters.
  double minimumScale = 0;
  LineBreakMode mode = LineBreakMode::TruncateTail;

  // The smallest size a text of `font` may take under this rule (the font's own when it does
  // not shrink).
  double smallestSize(const Font& font) const;
};

struct FittedText {
  Font font;                       // the size drawn at
  std::vector<std::string> lines;  // as drawn, each within the room's width unless it clips
  bool cut = false;                // part of the text is not shown ("…" or clipped)
  double width = 0;                // the widest line's width at that size
};

// `text` in a room `width` x `height` (a height of 0 or less: as many lines as asked for).
FittedText fitText(const std::string& text, const Font& font, double width, double height,
                   const TextFitRule& rule);

// `text` on one line: line breaks and tabs read as spaces, as a one-line label shows them.
std::string asOneLine(const std::string& text);

// `text` as one line no wider than `maxWidth`: whole when it fits, else cut between characters
// with "…" at its tail, head or middle as `mode` says (just "…" when nothing more fits); any
// other mode gives the text as it is, to be cut at the room's side.
std::string truncatedToWidth(const std::string& text, const Font& font, double maxWidth,
                             LineBreakMode mode = LineBreakMode::TruncateTail);

}  // namespace ui
