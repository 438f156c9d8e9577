// The horizontal axis of a bar, line or combined chart: where its labels sit. Main thread only.
#pragma once
#include "platform/charts/ChartAxis.h"

namespace charts {

enum class XAxisLabelPosition { Top, Bottom, BothSided, TopInside, BottomInside };

class XAxis : public ChartAxis {
 public:
  XAxisLabelPosition labelPosition = XAxisLabelPosition::Top;
};

}  // namespace charts
