// The slices of a pie, one per entry in entry order, each in its colour. Main thread only.
#pragma once
#include "platform/charts/ChartDataSet.h"

namespace charts {

class PieChartDataSet : public ChartDataSet {
 public:
  using ChartDataSet::ChartDataSet;
  DataSetKind kind() const override { return DataSetKind::Pie; }

  // Points a tapped slice moves out from the centre.
  double selectionShift = 18;
};

}  // namespace charts
