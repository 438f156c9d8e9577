/*
 * Turns an axis value in seconds into duration text, through a method or a callable.
 */
#include "statistics/DurationAxisValueFormatter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "Classes/Service/FormatterService.h"

std::string DurationAxisValueFormatter::stringForValue(double value,
                                                       const charts::ChartAxis&) const {
  // Out-of-range values (an unbounded axis end) must not overflow the conversion.
  if (!std::isfinite(value)) return FormatterService::formatDurationForAxis(0);
  // Clamping comes before the cast, which drops the fraction: 90.9 becomes 90.
  const double clamped = std::clamp(value, double(INT32_MIN), double(INT32_MAX));
  return FormatterService::formatDurationForAxis(int64_t(clamped));
}

charts::AxisValueFormatter DurationAxisValueFormatter::formatter() const {
  // The callable captures a copy of the formatter, so it can outlive this object.
  return [self = *this](double value, const charts::ChartAxis& axis) {
    return self.stringForValue(value, axis);
  };
}
