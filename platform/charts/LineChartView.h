// A chart of lines through the entries (see BarLineChartView). Main thread only.
#pragma once
#include "platform/charts/BarLineChartView.h"

namespace charts {

class LineChartView : public BarLineChartView {
 public:
  using BarLineChartView::BarLineChartView;
  std::string kind() const override { return "LineChartView"; }
};

}  // namespace charts
