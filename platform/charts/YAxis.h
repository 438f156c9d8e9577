// A vertical axis of a bar, line or combined chart (the left or the right one): where its labels
// sit and the free space kept above and below the values, as a share of their range.
// Main thread only.
#pragma once
#include "platform/charts/ChartAxis.h"

namespace charts {

enum class YAxisLabelPosition { OutsideChart, InsideChart };

class YAxis : public ChartAxis {
 public:
  YAxisLabelPosition labelPosition = YAxisLabelPosition::OutsideChart;
  double spaceTop = 0.1;
  double spaceBottom = 0.1;
};

}  // namespace charts
