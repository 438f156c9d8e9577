/*
 * Builds the week around a date and steps from week to week. Every constructor call goes through
 * calculateFirstDayOfWeek(), so prev() and next() only need a date inside the target week and
 * follow the first-day setting as it is at that moment.
 */
#include "Classes/Model/WeekInterval.h"

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/ModelLookup.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Localization.h"

WeekInterval::WeekInterval() : WeekInterval(Clock::now()) {}

WeekInterval::WeekInterval(Date date) {
  const Date from = calculateFirstDayOfWeek(date);
  // The week ends one second before the next one starts (a kept period shape: weekly totals
  // leave out the last second of the week).
  const Date to = Calendar::currentCalendar()
                      .dateByAddingUnit(CalendarUnitDay, 7, from)
                      .dateByAddingTimeInterval(-1);
  dateRange_ = DateRange::dateRangeFrom(from, to);
}

Date WeekInterval::calculateFirstDayOfWeek(Date date) {
  const Calendar calendar = Calendar::currentCalendar();
  const Date midnight = calendar.startOfDayForDate(date);
  const long weekday = calendar.component(CalendarUnitWeekday, midnight);
  long offset = ModelLookup::firstDayOfWeek() - weekday;
  // A positive offset would land after the date, so it goes back a week. With first day 2, weekday
  // 1 gives 1, then -6; weekday 4 gives -2 directly.
  if (offset > 0) offset -= 7;
  if (offset == 0) return midnight;
  return calendar.dateByAddingUnit(CalendarUnitDay, offset, midnight);
}

// As the range ends a second before the next week, the second date shown is the week's own last
// day.
std::string WeekInterval::title() const {
  DateFormatter formatter(Localization::localizedString("MMM dd"));
  return formatter.stringFromDate(*dateRange_->fromDate()) + " - " +
         formatter.stringFromDate(*dateRange_->toDate());
}

Ref<Interval> WeekInterval::prev() const {
  return std::make_shared<WeekInterval>(
      Calendar::currentCalendar().dateByAddingUnit(CalendarUnitDay, -7, *dateRange_->fromDate()));
}

Ref<Interval> WeekInterval::next() const {
  return std::make_shared<WeekInterval>(
      Calendar::currentCalendar().dateByAddingUnit(CalendarUnitDay, 7, *dateRange_->fromDate()));
}
