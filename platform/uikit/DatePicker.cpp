/*
 * Shows a date or a countdown as a row of wheels and turns movements of those wheels back into a
 * new value. Taps, finished drags and scrolls all reach turn(), which asks turned() for the value
 * some rows away and hands it to pick() or pickCountDown(). wheelTitle() uses the same turned(),
 * so a row's text and the value it leads to come from one calculation. A wheel is known by its
 * index in the list wheelsOf() builds from the mode and the locale, so an index has meaning only
 * while both stay the same.
 */
#include "platform/uikit/DatePicker.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/graphics/Canvas.h"
#include "platform/uikit/PickerView.h"

namespace ui {

namespace {

// Day goes round within one month, while Days runs on through the calendar without an end. The
// Count wheels work on countDownDuration, the others on date.
enum class Wheel { Month, Day, Year, Days, Hour, Minute, Meridiem, CountHours, CountMinutes };

// What the locale's clock and dates look like, worked out once per locale (asking the
// formatting library each time a wheel is drawn would be slow).
struct LocaleWheels {
  std::string identifier;
  bool hours24 = false;
  std::vector<Wheel> dateOrder;  // month, day and year as the locale writes a date
};

// An empty dateOrder marks the cache as not yet filled; after that a changed locale identifier
// refills it. The returned reference is to shared static data, so a later call can change what it
// shows.
const LocaleWheels& localeWheels() {
  static LocaleWheels cached;
  Locale locale = Locale::currentLocale();
  if (cached.dateOrder.empty() || cached.identifier != locale.localeIdentifier()) {
    cached.identifier = locale.localeIdentifier();
    cached.hours24 = locale.timeIs24HourFormat();
    std::string pattern = DateFormatter::dateFormatFromTemplate("MMMMdy", locale);
    // The place of each letter in the pattern gives the order: "d MMMM y" has d at 0, M at 2 and y
    // at 7, so day, month, year. A letter that is not found yields npos and sorts last, which
    // keeps three wheels in the list.
    std::vector<std::pair<size_t, Wheel>> at = {{pattern.find('M'), Wheel::Month},
                                                {pattern.find('d'), Wheel::Day},
                                                {pattern.find('y'), Wheel::Year}};
    std::stable_sort(at.begin(), at.end());
    cached.dateOrder.clear();
    for (auto& [pos, wheel] : at) cached.dateOrder.push_back(wheel);
  }
  return cached;
}

std::vector<Wheel> wheelsOf(DatePickerMode mode) {
  const LocaleWheels& l = localeWheels();
  std::vector<Wheel> clock = {Wheel::Hour, Wheel::Minute};
  // A 24-hour locale has no AM/PM wheel, so DateAndTime has three wheels there and four elsewhere.
  if (!l.hours24) clock.push_back(Wheel::Meridiem);
  switch (mode) {
    case DatePickerMode::Date:
      return l.dateOrder;
    case DatePickerMode::Time:
      return clock;
    case DatePickerMode::DateAndTime:
      clock.insert(clock.begin(), Wheel::Days);
      return clock;
    case DatePickerMode::CountDownTimer:
      return {Wheel::CountHours, Wheel::CountMinutes};
  }
  return {};
}

// How much of the width a wheel takes, in shares of the whole.
double shareOf(Wheel w) {
  // Shares count only relative to the other wheels of the same mode; wheelFrame() divides by their
  // sum, so they need not add up to a fixed total.
  switch (w) {
    case Wheel::Month: return 4;
    case Wheel::Day: return 1.6;
    case Wheel::Year: return 2.4;
    case Wheel::Days: return 4;
    case Wheel::Hour:
    case Wheel::Minute: return 1.4;
    case Wheel::Meridiem: return 1.6;
    case Wheel::CountHours:
    case Wheel::CountMinutes: return 1;
  }
  return 1;
}

// A position on a wheel whose rows go round (months, days of the month, hours, minutes).
long around(long index, long steps, long count) {
  // The remainder takes the sign of the dividend in C++: one row up from 0 of 12 gives -1, which
  // becomes 11. count must not be zero.
  long r = (index + steps) % count;
  return r < 0 ? r + count : r;
}

// A zone name that is not found leaves the calendar's own zone in place; wheelTitle() treats its
// formatter the same way.
Calendar calendarOf(const std::optional<std::string>& zoneName) {
  Calendar calendar;
  if (zoneName)
    if (auto zone = TimeZone::timeZoneWithName(*zoneName)) calendar.setTimeZone(*zone);
  return calendar;
}

}  // namespace

// A wheel turned by some rows: the date (or countdown) it would then show; neither where the
// wheel has no such row.
struct DatePicker::Turned {
  std::optional<::Date> date;
  std::optional<double> countDown;
};

// The maximum is applied after the minimum, so it wins if the two cross. The date is stored before
// the action is sent, so a handler reads the new value; the action goes out even when the date is
// unchanged.
bool DatePicker::pick(::Date d) {
  if (!isInteractive()) return false;
  if (minimumDate && d < *minimumDate) d = *minimumDate;
  if (maximumDate && d > *maximumDate) d = *maximumDate;
  if (minuteInterval > 1) {
    double step = 60.0 * minuteInterval;
    // Rounds down, not to the nearest step: with an interval of 15, 10:44 becomes 10:30. floor
    // also moves dates before 1970, whose seconds are negative, to the earlier step.
    d = ::Date(std::floor(d.timeIntervalSince1970() / step) * step);
  }
  date = d;
  sendActionsForControlEvents(kValueChanged);
  return true;
}

bool DatePicker::pickCountDown(double seconds) {
  if (!isInteractive()) return false;
  double step = 60.0 * std::max(1, minuteInterval);
  // A countdown is at least one step long: with an interval of 5, 725 seconds become 600, and 0
  // becomes 300.
  countDownDuration = std::max(step, std::floor(seconds / step) * step);
  sendActionsForControlEvents(kValueChanged);
  return true;
}

int DatePicker::wheelCount() const { return int(wheelsOf(datePickerMode).size()); }

// Works out a value without storing it, so drawing can call it for every visible row.
DatePicker::Turned DatePicker::turned(int wheel, int steps) const {
  const std::vector<Wheel> wheels = wheelsOf(datePickerMode);
  if (wheel < 0 || wheel >= int(wheels.size())) return {};
  const long interval = std::clamp(minuteInterval, 1, 30);
  // Rounded up so that an interval that does not divide 60 keeps its last row: 7 gives 66 / 7 = 9
  // rows, 0 to 56.
  const long minuteRows = (59 + interval) / interval;
  const Wheel w = wheels[size_t(wheel)];
  if (w == Wheel::CountHours || w == Wheel::CountMinutes) {
    // The wheels do not carry into each other. 6300 seconds are 1 hour 45; at an interval of 15
    // the minute wheel goes from row 3 round to row 0, giving 1 hour 0 and not 2 hours.
    long minutes = std::lround(countDownDuration / 60);
    long h = minutes / 60 % 24, m = minutes % 60;
    if (w == Wheel::CountHours) h = around(h, steps, 24);
    else m = around(m / interval, steps, minuteRows) * interval;
    return {std::nullopt, double(h * 3600 + m * 60)};
  }
  Calendar calendar = calendarOf(timeZoneName);
  // The calendar finds the day, since adding 86,400 seconds would shift the clock time where a day
  // is longer or shorter than 24 hours.
  if (w == Wheel::Days) return {calendar.dateByAddingUnit(CalendarUnitDay, steps, date), {}};
  DateComponents c = calendar.components(CalendarUnitYear | CalendarUnitMonth | CalendarUnitDay |
                                             CalendarUnitHour | CalendarUnitMinute |
                                             CalendarUnitSecond,
                                         date);
  long year = c.year.value_or(2000), month = c.month.value_or(1), day = c.day.value_or(1);
  long hour = c.hour.value_or(0), minute = c.minute.value_or(0);
  // Asks about the 1st because each month has one; a day such as the 31st could fall into the next
  // month and give the wrong length.
  auto daysIn = [&calendar](long y, long m) {
    auto range = calendar.rangeOfUnit(CalendarUnitDay, CalendarUnitMonth,
                                      calendar.dateFromComponents(DateComponents::ymd(y, m, 1)));
    return long(range.length);
  };
  switch (w) {
    // Months and days count from 1 but around() from 0, hence the shift down and back. December
    // turned by one is around(11, 1, 12) = 0, so January of the same year.
    case Wheel::Month: month = around(month - 1, steps, 12) + 1; break;
    case Wheel::Day: day = around(day - 1, steps, daysIn(year, month)) + 1; break;
    case Wheel::Year: year += steps; break;
    case Wheel::Hour:
      // On a 12-hour wheel the half of the day stays: 23 turned by one is around(11, 1, 12) + 12 =
      // 12, so 11 PM leads to 12 PM.
      hour = localeWheels().hours24 ? around(hour, steps, 24)
                                    : around(hour % 12, steps, 12) + (hour >= 12 ? 12 : 0);
      break;
    case Wheel::Minute: minute = around(minute / interval, steps, minuteRows) * interval; break;
    case Wheel::Meridiem: {
      // AM is 0 and PM is 1. This wheel does not go round, so other values are rows it lacks.
      long half = (hour >= 12 ? 1 : 0) + steps;
      if (half < 0 || half > 1) return {};
      hour = hour % 12 + 12 * half;
      break;
    }
    default: break;
  }
  // A day the new month lacks becomes its last, as the wheels settle.
  day = std::min(day, daysIn(year, month));
  DateComponents next = DateComponents::ymd(year, month, day);
  next.hour = hour;
  next.minute = minute;
  next.second = c.second;
  return {calendar.dateFromComponents(next), {}};
}

std::string DatePicker::wheelTitle(int wheel, int steps) const {
  const std::vector<Wheel> wheels = wheelsOf(datePickerMode);
  Turned t = turned(wheel, steps);
  // turned() gives neither value for an index outside the wheels, so the lookups in wheels below
  // are reached only with a valid one.
  if (t.countDown) {
    long minutes = std::lround(*t.countDown / 60);
    return wheels[size_t(wheel)] == Wheel::CountHours
               ? std::to_string(minutes / 60) + (minutes / 60 == 1 ? " hour" : " hours")
               : std::to_string(minutes % 60) + " min";
  }
  if (!t.date) return "";
  // Rows beyond the limits are not offered: the wheel ends at them.
  if (steps != 0 &&
      ((minimumDate && *t.date < *minimumDate) || (maximumDate && *t.date > *maximumDate)))
    return "";
  DateFormatter f;
  if (timeZoneName)
    if (auto zone = TimeZone::timeZoneWithName(*timeZoneName)) f.setTimeZone(*zone);
  switch (wheels[size_t(wheel)]) {
    // LLLL is the stand-alone form of the month name, which in some languages differs from the
    // form used beside a day.
    case Wheel::Month: f.setDateFormat("LLLL"); break;
    case Wheel::Day: f.setDateFormat("d"); break;
    case Wheel::Year: f.setDateFormat("y"); break;
    case Wheel::Days:
      f.setDateFormat(DateFormatter::dateFormatFromTemplate("EEEMMMd", Locale::currentLocale()));
      break;
    case Wheel::Hour: f.setDateFormat(localeWheels().hours24 ? "HH" : "h"); break;
    case Wheel::Minute: f.setDateFormat("mm"); break;
    case Wheel::Meridiem: f.setDateFormat("a"); break;
    default: break;
  }
  return f.stringFromDate(*t.date);
}

bool DatePicker::turn(int wheel, int steps) {
  if (!isInteractive() || wheel < 0 || wheel >= wheelCount()) return false;
  if (steps == 0) return true;
  // From AM, a turn of 3 finds no row at 3 or 2 and stops at PM with 1. From PM it comes down to
  // 0, and turn() returns true with nothing picked.
  Turned t = turned(wheel, steps);
  // A wheel turned past its last row stops there (the AM/PM wheel has two).
  for (int s = steps; !t.date && !t.countDown && s != 0; s += steps > 0 ? -1 : 1)
    t = turned(wheel, s);
  if (t.countDown) return pickCountDown(*t.countDown);
  return t.date ? pick(*t.date) : true;
}

Rect DatePicker::wheelFrame(int wheel, Rect bounds) const {
  const std::vector<Wheel> wheels = wheelsOf(datePickerMode);
  double total = 0, before = 0;
  for (size_t i = 0; i < wheels.size(); ++i) {
    if (int(i) < wheel) before += shareOf(wheels[i]);
    total += shareOf(wheels[i]);
  }
  if (wheel < 0 || wheel >= int(wheels.size()) || total <= 0) return Rect();
  // In Date mode the shares sum to 8, so a width of 320 gives (320 - 16) / 8 = 38 a share. With
  // the month first, the day wheel starts at 8 + 4 * 38 = 160 and is 60.8 wide.
  const double margin = 8, unit = std::max(0.0, bounds.width() - 2 * margin) / total;
  return Rect(bounds.minX() + margin + before * unit, bounds.minY(),
              shareOf(wheels[size_t(wheel)]) * unit, bounds.height());
}

// Touches in the side margins go to the nearest wheel, the first or the last.
int DatePicker::wheelAt(double x) const {
  const int n = wheelCount();
  for (int w = 0; w < n; ++w)
    if (x < wheelFrame(w, bounds()).maxX()) return w;
  return n - 1;
}

void DatePicker::drawRect(Canvas& canvas, Rect rect) {
  canvas.save();
  canvas.clipToRect(rect);
  const int n = wheelCount();
  for (int w = 0; w < n; ++w) {
    const bool dragged = w == dragWheel_;
    PickerView::drawWheel(canvas, wheelFrame(w, rect), rect,
                          [this, w](int steps) { return wheelTitle(w, steps); },
                          textColor.value_or(Color::blackColor()), dragged ? dragOffset_ : 0);
  }
  PickerView::drawSelectionBand(canvas, rect);
  canvas.restore();
}

bool DatePicker::tapped(Point p) {
  if (!isInteractive()) return false;
  // Rows are counted from the middle, where the choice stands, and are positive below it. Within
  // half a row of it the result is 0, which turn() accepts without sending an action.
  const int steps = int(std::lround((p.y - bounds().midY()) / PickerView::kRowHeight));
  turn(wheelAt(p.x), steps);
  return true;  // a tap on the wheels is theirs even when it turns nothing
}

bool DatePicker::dragBegan(Point p) {
  if (!isInteractive()) return false;
  dragWheel_ = wheelAt(p.x);
  dragStartY_ = p.y;
  dragOffset_ = 0;
  return true;
}

void DatePicker::dragMoved(Point, Point location) {
  if (dragWheel_ >= 0) dragOffset_ = location.y - dragStartY_;
}

void DatePicker::dragEnded(Point p) {
  // The drag state is cleared before turn(), so a value-changed handler finds no drag in progress.
  const int wheel = dragWheel_;
  dragWheel_ = -1;
  dragOffset_ = 0;
  // The sign is reversed because pulling a wheel down brings earlier rows to the middle: two rows
  // down is -2 steps.
  if (wheel >= 0) turn(wheel, int(std::lround(-(p.y - dragStartY_) / PickerView::kRowHeight)));
}

bool DatePicker::scrolled(Point p, double dy) {
  if (!isInteractive() || dy == 0) return false;
  // One event turns one row, however large dy is.
  return turn(wheelAt(p.x), dy > 0 ? 1 : -1);
}

}  // namespace ui
