// The advances of the drawing face, measured once from the installed fonts
// (scripts/fontmetrics/generate.sh) and compiled in, so layout measures text as it is drawn
// without opening a font. Runs sorted by code point; widths in thousandths of the font size.
#pragma once
#include <cstddef>

namespace ui::fontmetrics {

struct Run {
  unsigned first, last;
  int width;
};

// One table per weight, in the order of drawingfont::Weight.
extern const Run kRegular[], kBold[], kLight[];
extern const size_t kRegularCount, kBoldCount, kLightCount;

}  // namespace ui::fontmetrics
