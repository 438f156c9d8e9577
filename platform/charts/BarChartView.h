// A chart of vertical bars, one per entry (see BarLineChartView). Main thread only.
#pragma once
#include "platform/charts/BarLineChartView.h"

namespace charts {

class BarChartView : public BarLineChartView {
 public:
  using BarLineChartView::BarLineChartView;
  std::string kind() const override { return "BarChartView"; }
};

}  // namespace charts
