#include "platform/charts/ChartAxis.h"

#include <algorithm>
#include <cmath>

namespace charts {

namespace {
// The step rounded to the nearest of 1, 2, 5 or 10 times a power of ten, never below
// `granularity`: 31 days in three labels step by 10.
double niceStep(double raw, std::optional<double> granularity) {
  if (granularity && raw < *granularity) raw = *granularity;
  if (!(raw > 0) || !std::isfinite(raw)) return 1;
  double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double n = raw / magnitude;
  double nice = n <= 1.5 ? 1 : n <= 3 ? 2 : n <= 7 ? 5 : 10;
  double step = nice * magnitude;
  return granularity ? std::max(step, *granularity) : step;
}
}  // namespace

void ChartAxis::computeAxis(double min, double max) {
  rangeMin = min;
  rangeMax = max;
  entries.clear();
  labels.clear();
  int count = std::max(labelCount, 2);
  double range = max - min;
  double step;
  if (forceLabelsEnabled) {
    step = range / (count - 1);
    for (int i = 0; i < count; ++i) entries.push_back(min + step * i);
  } else {
    step = niceStep(range / count, granularity);
    // A formatter with fewer fraction digits than the step needs would write two neighbouring
    // values alike ("0.1", "0.1" for 0.05 and 0.15): the next readable step is taken instead.
    for (int tries = 0; tries < 8; ++tries) {
      entries.clear();
      labels.clear();
      double first = std::ceil(min / step - 1e-9) * step;
      for (double v = first; v <= max + step * 1e-9; v += step) {
        // Snap away the float residue so 0.30000000000000004 labels as 0.3 and 0 stays 0.
        double snapped = std::round(v / step) * step;
        entries.push_back(snapped == 0 ? 0 : snapped);
      }
      decimals_ = step > 0 && step < 1 ? int(std::ceil(-std::log10(step) - 1e-9)) : 0;
      for (double v : entries) labels.push_back(formattedLabel(v));
      auto twice = std::adjacent_find(
          labels.begin(), labels.end(),
          [](const std::string& a, const std::string& b) { return !a.empty() && a == b; });
      if (twice == labels.end()) return;
      step = niceStep(step * 1.6, granularity);
    }
    return;
  }
  decimals_ = step > 0 && step < 1 ? int(std::ceil(-std::log10(step) - 1e-9)) : 0;
  for (double v : entries) labels.push_back(formattedLabel(v));
}

std::string ChartAxis::formattedLabel(double value) const {
  if (valueFormatter) return valueFormatter(value, *this);
  return numberAxisValueFormatter(decimals_)(value, *this);
}

double ChartAxis::maxLabelWidth() const {
  double w = 0;
  for (const auto& l : labels) w = std::max(w, labelFont.widthOfText(l));
  return w;
}

}  // namespace charts
