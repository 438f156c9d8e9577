/*
 * Builds a month from a moment inside it, and reaches its neighbours by moving the start one
 * calendar month and constructing anew.
 */
#include "Classes/Model/MonthInterval.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"

MonthInterval::MonthInterval() : MonthInterval(Clock::now()) {}

MonthInterval::MonthInterval(Date date) {
  const Calendar calendar = Calendar::currentCalendar();
  // Only year and month are taken, so 17 March 2026 14:30 becomes 1 March, and the range ends at 1
  // April.
  DateComponents c = calendar.components(CalendarUnitYear | CalendarUnitMonth, date);
  c.day = 1;
  const Date from = calendar.dateFromComponents(c);
  dateRange_ =
      DateRange::dateRangeFrom(from, calendar.dateByAddingUnit(CalendarUnitMonth, 1, from));
}

std::string MonthInterval::title() const {
  return DateFormatter("LLLL, yyyy").stringFromDate(*dateRange_->fromDate());
}

Ref<Interval> MonthInterval::prev() const {
  return std::make_shared<MonthInterval>(
      Calendar::currentCalendar().dateByAddingUnit(CalendarUnitMonth, -1, *dateRange_->fromDate()));
}

Ref<Interval> MonthInterval::next() const {
  // The start is day 1, which every month has, so the step is not shortened by a month's length.
  return std::make_shared<MonthInterval>(
      Calendar::currentCalendar().dateByAddingUnit(CalendarUnitMonth, 1, *dateRange_->fromDate()));
}
