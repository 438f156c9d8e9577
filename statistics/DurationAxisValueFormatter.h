// Axis labels for durations: the axis value read as whole seconds, written as "45 m" under an
// hour, "2" for whole hours and "01:30" otherwise. Plain value, any thread.
#pragma once
#include <string>

#include "platform/charts/ChartFormatters.h"

namespace charts {
class ChartAxis;
}

class DurationAxisValueFormatter {
 public:
  std::string stringForValue(double value, const charts::ChartAxis& axis) const;
  // The formatter in the form an axis takes.
  charts::AxisValueFormatter formatter() const;
};
