// Bars and a line in one chart over shared axes; its data is a CombinedChartData (bars drawn
// first). Main thread only.
#pragma once
#include "platform/charts/BarLineChartView.h"
#include "platform/charts/CombinedChartData.h"

namespace charts {

class CombinedChartView : public BarLineChartView {
 public:
  using BarLineChartView::BarLineChartView;
  std::string kind() const override { return "CombinedChartView"; }
};

}  // namespace charts
