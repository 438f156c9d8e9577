// A date (or time, or countdown) picker. Its date is the present when it is made, as on the
// device, until set. pick() is the person's choice, kept within the minimum and maximum dates and
// rounded to the minute interval, sending value-changed. Drawn as the device's wheels side by
// side (month, day and year; day, hour, minute and AM/PM; hours and minutes of a countdown), each
// showing the rows above and below its choice; a tap on a row, a drag or the scroll wheel over a
// wheel turns it, which is a pick() of the date it then shows. Main thread only.
#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/uikit/Control.h"
#include "platform/uikit/TouchResponder.h"

namespace ui {

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

class DatePicker : public Control, public TouchResponder {
 public:
  explicit DatePicker(Rect frame = Rect(0, 0, 320, 216)) : Control(frame), date(Clock::now()) {}
  std::string kind() const override { return "DatePicker"; }

  DatePickerMode datePickerMode = DatePickerMode::DateAndTime;
  ::Date date;
  std::optional<::Date> minimumDate, maximumDate;
  int minuteInterval = 1;
  double countDownDuration = 0;
  std::optional<std::string> timeZoneName;  // absent: the device's zone
  std::optional<Color> textColor;            // the wheels' rows; absent: black

  void setDate(::Date d, bool animated = false) {
    (void)animated;
    date = d;
  }
  // The person turns the wheels to `d` (or, in countdown mode, to `seconds`).
  bool pick(::Date d);
  bool pickCountDown(double seconds);

  // The wheels of the mode, left to right; the title of the row `steps` below a wheel's choice
  // (above when negative; empty where the wheel has no such row or its date lies beyond the
  // limits); the person turning a wheel by
  // `steps` rows (false when the picker is disabled or the wheel does not exist).
  int wheelCount() const;
  std::string wheelTitle(int wheel, int steps) const;
  bool turn(int wheel, int steps);
  // Where a wheel stands across `bounds`, and the wheel under an x of the picker's own.
  Rect wheelFrame(int wheel, Rect bounds) const;
  int wheelAt(double x) const;

  void drawRect(Canvas& canvas, Rect rect) override;

  bool tapped(Point p) override;
  bool dragBegan(Point p) override;
  void dragMoved(Point previous, Point location) override;
  void dragEnded(Point p) override;
  bool scrolled(Point p, double dy) override;

 private:
  struct Turned;
  Turned turned(int wheel, int steps) const;
  int dragWheel_ = -1;
  double dragStartY_ = 0, dragOffset_ = 0;
};

}  // namespace ui
