// Bars: one per entry, centred on the entry's x, from zero to its value, each in its colour.
// Main thread only.
#pragma once
#include "platform/charts/ChartDataSet.h"

namespace charts {

class BarChartDataSet : public ChartDataSet {
 public:
  using ChartDataSet::ChartDataSet;
  DataSetKind kind() const override { return DataSetKind::Bar; }

  // Opacity of the highlight drawn over a tapped bar.
  double highlightAlpha = 120 / 255.0;
};

}  // namespace charts
