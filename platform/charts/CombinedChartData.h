// The data of a combined chart: bars with a line drawn over them, sharing the axes.
// Shared as Ref; main thread only.
#pragma once
#include "platform/charts/ChartData.h"

namespace charts {

class CombinedChartData : public ChartData {
 public:
  Ref<ChartData> barData;
  Ref<ChartData> lineData;

  // Bars first, so the line stays visible over them; absent parts are skipped.
  std::vector<const ChartData*> parts() const override {
    std::vector<const ChartData*> out;
    if (barData) out.push_back(barData.get());
    if (lineData) out.push_back(lineData.get());
    return out;
  }
};

}  // namespace charts
