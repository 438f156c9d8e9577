/*
 * Measures the legend by wrapping its entries into rows.
 */
#include "platform/charts/ChartLegend.h"

namespace charts {

double ChartLegend::heightForWidth(double width) const {
  if (!enabled || entries().empty()) return 0;
  int rows = 1;
  double x = 0;
  for (const auto& e : entries()) {
    double w = entryWidth(e);
    // An entry wider than the row stays alone on it, as `x > 0` prevents an empty row before it.
    if (x > 0 && x + w > width) {
      ++rows;
      x = 0;
    }
    x += w + entrySpace;
  }
  return rows * font.lineHeight() + 4;
}

}  // namespace charts
