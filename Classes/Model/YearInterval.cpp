/*
 * Builds the calendar year around a date, and steps between years by constructing a new interval
 * from the shifted start.
 */
#include "Classes/Model/YearInterval.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"

YearInterval::YearInterval() : YearInterval(Clock::now()) {}

YearInterval::YearInterval(Date date) {
  const Calendar calendar = Calendar::currentCalendar();
  // Only the year is taken from the date, so its month, day and time cannot leak into the start.
  DateComponents c = calendar.components(CalendarUnitYear, date);
  c.month = 1;
  c.day = 1;
  const Date from = calendar.dateFromComponents(c);
  dateRange_ = DateRange::dateRangeFrom(from, calendar.dateByAddingUnit(CalendarUnitYear, 1, from));
}

std::string YearInterval::title() const {
  // Uses the start because the range's end already lies in the following year.
  return DateFormatter("yyyy").stringFromDate(*dateRange_->fromDate());
}

Ref<Interval> YearInterval::prev() const {
  return std::make_shared<YearInterval>(
      Calendar::currentCalendar().dateByAddingUnit(CalendarUnitYear, -1, *dateRange_->fromDate()));
}

Ref<Interval> YearInterval::next() const {
  return std::make_shared<YearInterval>(
      Calendar::currentCalendar().dateByAddingUnit(CalendarUnitYear, 1, *dateRange_->fromDate()));
}
