#include "platform/uikit/DatePicker.h"

#include <cmath>

#include "platform/foundation/DateFormatter.h"
#include "platform/graphics/Canvas.h"
#include "platform/uikit/PickerView.h"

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

void DatePicker::drawRect(Canvas& canvas, Rect rect) {
  std::string text;
  if (datePickerMode == DatePickerMode::CountDownTimer) {
    long minutes = std::lround(countDownDuration / 60);
    text = std::to_string(minutes / 60) + " hours  " + std::to_string(minutes % 60) + " min";
  } else {
    DateFormatter f;
    f.setDateStyle(datePickerMode == DatePickerMode::Time ? DateFormatterStyle::None
                                                          : DateFormatterStyle::Medium);
    f.setTimeStyle(datePickerMode == DatePickerMode::Date ? DateFormatterStyle::None
                                                          : DateFormatterStyle::Short);
    text = f.stringFromDate(date);
  }
  Rect row(rect.minX(), rect.midY() - PickerView::kRowHeight / 2, rect.width(),
           PickerView::kRowHeight);
  canvas.drawText(text, row, Font::systemFontOfSize(21), Color::blackColor(), TextAlignment::Center);
  PickerView::drawSelectionBand(canvas, rect);
}

}  // namespace ui
