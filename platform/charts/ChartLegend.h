// The legend drawn under a chart: one coloured square and text per data set (per slice for a pie),
// or the screen's own entries. The chart fills `computedEntries` on every layout. Owned by its
// chart; main thread only.
#pragma once
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

namespace charts {

class ChartLegend {
 public:
  struct Entry {
    std::string label;
    ui::Color color;
    bool operator==(const Entry&) const = default;
  };

  bool enabled = true;
  ui::Font font = ui::Font::systemFontOfSize(10);
  ui::Color textColor = ui::Color::blackColor();
  double formSize = 8;
  double formToTextSpace = 3;
  double entrySpace = 6;
  std::vector<Entry> customEntries;  // when set, shown instead of the computed ones
  std::vector<Entry> computedEntries;

  const std::vector<Entry>& entries() const {
    return customEntries.empty() ? computedEntries : customEntries;
  }
  // Height of the legend drawn in `width` (entries wrap to new rows); 0 when not shown.
  double heightForWidth(double width) const;
  double entryWidth(const Entry& e) const {
    return formSize + formToTextSpace + font.widthOfText(e.label);
  }
};

}  // namespace charts
