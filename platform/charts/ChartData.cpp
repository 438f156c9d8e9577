/*
 * Bulk settings and whole-data questions over a chart's sets. The work goes through one walk that
 * takes the parts from the virtual `parts()` and hands over each non-null set, so a combined chart
 * needs no code of its own here.
 */
#include "platform/charts/ChartData.h"

#include <algorithm>

namespace charts {

namespace {
// The sets are reached through `Ref`, so `f` may change them although `data` is const; the setters
// below rely on this.
template <class F>
void eachSet(const ChartData& data, F f) {
  for (const ChartData* part : data.parts()) {
    for (const auto& set : part->dataSets) {
      if (set) f(*set);
    }
  }
}
}  // namespace

void ChartData::setValueFormatter(const ValueFormatter& formatter) {
  eachSet(*this, [&](ChartDataSet& s) { s.valueFormatter = formatter; });
}
void ChartData::setValueFont(const ui::Font& font) {
  eachSet(*this, [&](ChartDataSet& s) { s.valueFont = font; });
}
void ChartData::setValueTextColor(const ui::Color& color) {
  eachSet(*this, [&](ChartDataSet& s) { s.valueTextColor = color; });
}
void ChartData::setDrawValues(bool draw) {
  eachSet(*this, [&](ChartDataSet& s) { s.drawValuesEnabled = draw; });
}
void ChartData::setHighlightEnabled(bool enabled) {
  eachSet(*this, [&](ChartDataSet& s) { s.highlightEnabled = enabled; });
}

size_t ChartData::entryCount() const {
  size_t n = 0;
  eachSet(*this, [&](const ChartDataSet& s) { n += s.entryCount(); });
  return n;
}

// The first entry seeds all four extremes, since starting from zeros would pull 0 into the range:
// (2, 5) and (4, 3) give x 2 to 4 and y 3 to 5.
std::optional<ChartBounds> ChartData::bounds() const {
  std::optional<ChartBounds> b;
  eachSet(*this, [&](const ChartDataSet& s) {
    for (const auto& e : s.entries) {
      if (!b) {
        b = ChartBounds{e->x, e->x, e->y, e->y};
        continue;
      }
      b->xMin = std::min(b->xMin, e->x);
      b->xMax = std::max(b->xMax, e->x);
      b->yMin = std::min(b->yMin, e->y);
      b->yMax = std::max(b->yMax, e->y);
    }
  });
  return b;
}

bool ChartData::hasBars() const {
  bool bars = false;
  eachSet(*this, [&](const ChartDataSet& s) { bars = bars || s.kind() == DataSetKind::Bar; });
  return bars;
}

}  // namespace charts
