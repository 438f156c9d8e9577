// One value of a chart: its position on the x axis (the slot index for bars and points, unused by
// pies), its value (y; a pie slice's size), an optional label (a pie slice's title) and data the
// screen attaches for its own use (a marker's text, the index of the record behind the slice).
// Shared as Ref so a highlight callback and a marker can hold the very entry the chart shows.
// Main thread only.
#pragma once
#include <string>

#include "platform/foundation/Ref.h"
#include "platform/foundation/Value.h"

namespace charts {

class ChartEntry {
 public:
  ChartEntry() = default;
  ChartEntry(double x, double y, Value data = {}) : x(x), y(y), data(std::move(data)) {}

  // A pie slice: its size, title and attached data.
  static Ref<ChartEntry> pie(double value, std::string label, Value data = {}) {
    auto e = std::make_shared<ChartEntry>(0, value, std::move(data));
    e->label = std::move(label);
    return e;
  }
  static Ref<ChartEntry> make(double x, double y, Value data = {}) {
    return std::make_shared<ChartEntry>(x, y, std::move(data));
  }

  double x = 0;
  double y = 0;
  std::string label;
  Value data;  // null when the screen attached nothing
};

}  // namespace charts
