#include "platform/uikit/DatePicker.h"

#include <cmath>

namespace ui {

bool DatePicker::pick(::Date d) {
  if (!isInteractive()) return false;
  if (minimumDate && d < *minimumDate) d = *minimumDate;
  if (maximumDate && d > *maximumDate) d = *maximumDate;
  if (minuteInterval > 1) {
    double step = 60.0 * minuteInterval;
    d = ::Date(std::floor(d.timeIntervalSince1970() / step) * step);
  }
  date = d;
  sendActionsForControlEvents(kValueChanged);
  return true;
}

bool DatePicker::pickCountDown(double seconds) {
  if (!isInteractive()) return false;
  double step = 60.0 * std::max(1, minuteInterval);
  countDownDuration = std::max(step, std::floor(seconds / step) * step);
  sendActionsForControlEvents(kValueChanged);
  return true;
}

}  // namespace ui
