// A date (or time, or countdown) picker. Its date is the present when it is made, as on the
// device, until set. pick() is the person's choice, kept within the minimum and maximum dates and
// rounded to the minute interval, sending value-changed. Drawn as the wheel's middle row: the
// date or time (or the countdown) chosen. Main thread only.
#pragma once
#include <optional>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/uikit/Control.h"

namespace ui {

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

class DatePicker : public Control {
 public:
  explicit DatePicker(Rect frame = Rect(0, 0, 320, 216)) : Control(frame), date(Clock::now()) {}
  std::string kind() const override { return "DatePicker"; }

  DatePickerMode datePickerMode = DatePickerMode::DateAndTime;
  ::Date date;
  std::optional<::Date> minimumDate, maximumDate;
  int minuteInterval = 1;
  double countDownDuration = 0;
  std::optional<std::string> timeZoneName;  // absent: the device's zone

  void setDate(::Date d, bool animated = false) {
    (void)animated;
    date = d;
  }
  // The person turns the wheels to `d` (or, in countdown mode, to `seconds`).
  bool pick(::Date d);
  bool pickCountDown(double seconds);

  void drawRect(Canvas& canvas, Rect rect) override;
};

}  // namespace ui
