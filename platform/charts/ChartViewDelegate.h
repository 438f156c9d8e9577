// What a chart tells its owner when a person taps it: the entry now highlighted, or that nothing
// is. The chart does not own its delegate; the owner (usually the view holding the chart) must
// outlive it or clear the pointer. Main thread only.
#pragma once
#include "platform/charts/ChartEntry.h"
#include "platform/charts/ChartHighlight.h"

namespace charts {

class ChartView;

class ChartViewDelegate {
 public:
  virtual ~ChartViewDelegate() = default;
  virtual void chartValueSelected(ChartView&, const Ref<ChartEntry>&, const ChartHighlight&) {}
  virtual void chartValueNothingSelected(ChartView&) {}
};

}  // namespace charts
