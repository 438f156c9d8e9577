/*
 * Builders of the formatter callbacks, plus the default value text. Each returned callback owns
 * its labels, digit count or function, so it can outlive the caller's copies.
 */
#include "platform/charts/ChartFormatters.h"

#include <cmath>
#include <cstdio>

namespace charts {

AxisValueFormatter indexAxisValueFormatter(std::vector<std::string> labels) {
  return [labels = std::move(labels)](double value, const ChartAxis&) -> std::string {
    double index = std::round(value);
    // Checked while still a double, because converting a negative, NaN or too large value to
    // `size_t` is undefined.
    if (!std::isfinite(index) || index < 0 || index >= double(labels.size())) return "";
    return labels[size_t(index)];
  };
}

AxisValueFormatter numberAxisValueFormatter(int maxFractionDigits) {
  return [maxFractionDigits](double value, const ChartAxis&) -> std::string {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", maxFractionDigits, value);
    std::string s = buf;
    // Only text with a point is stripped, so 100 keeps its zeros; with two digits 1.50 becomes
    // 1.5.
    if (s.find('.') != std::string::npos) {
      while (s.back() == '0') s.pop_back();
      if (s.back() == '.') s.pop_back();
    }
    // A small negative such as -0.001 at two digits arrives here as "-0".
    if (s == "-0") s = "0";
    return s;
  };
}

ValueFormatter numberValueFormatter(std::function<std::string(double)> format) {
  return [format = std::move(format)](double value, const ChartEntry&) { return format(value); };
}

std::string defaultValueText(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", value);
  return buf;
}

}  // namespace charts
