/*
 * Per-entry lookups a data set offers: colour, value text and nearest entry by x.
 */
#include "platform/charts/ChartDataSet.h"

#include <cmath>

namespace charts {

// The empty check also keeps the modulo from dividing by zero. With two colours, entry 3 gets
// colour 1.
ui::Color ChartDataSet::colorAt(size_t i) const {
  if (colors.empty()) return ui::Color::blackColor();
  return colors[i % colors.size()];
}

std::string ChartDataSet::valueText(double value, const ChartEntry& entry) const {
  return valueFormatter ? valueFormatter(value, entry) : defaultValueText(value);
}

std::optional<size_t> ChartDataSet::entryIndexClosestToX(double x) const {
  std::optional<size_t> best;
  double bestDistance = 0;
  // A full scan, so the entries need not be sorted by x.
  for (size_t i = 0; i < entries.size(); ++i) {
    double d = std::fabs(entries[i]->x - x);
    if (!best || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace charts
