/*
 * Builds the period from the date's midnight to the next by adding a calendar day, not a fixed
 * number of seconds. prev() and next() step one day from the start and construct a new object,
 * which cuts to midnight again, so the original is never changed.
 */
#include "Classes/Model/DayInterval.h"

#include "Classes/Model/DateExtension.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Localization.h"

DayInterval::DayInterval() : DayInterval(Clock::now()) {}

DayInterval::DayInterval(Date date) {
  const Date from = DateExtension::day(date);
  dateRange_ = DateRange::dateRangeFrom(
      from, DateExtension::sharedAutoupdatingCalendar().dateByAddingUnit(CalendarUnitDay, 1, from));
}

std::string DayInterval::title() const {
  DateFormatter formatter(Localization::localizedString("MMMM d, ccc"));
  return formatter.stringFromDate(*dateRange_->fromDate());
}

Ref<Interval> DayInterval::prev() const {
  return std::make_shared<DayInterval>(
      Calendar::currentCalendar().dateByAddingUnit(CalendarUnitDay, -1, *dateRange_->fromDate()));
}

Ref<Interval> DayInterval::next() const {
  return std::make_shared<DayInterval>(
      Calendar::currentCalendar().dateByAddingUnit(CalendarUnitDay, 1, *dateRange_->fromDate()));
}
