/*
 * Asks the calendar for the month's day range; a week starting 30 January gives 31.
 */
#include "Classes/Model/Interval.h"

#include "Classes/Model/DateExtension.h"

int64_t Interval::days() const {
  if (!dateRange_ || !dateRange_->fromDate()) return 0;
  return Calendar::currentCalendar()
      .rangeOfUnit(CalendarUnitDay, CalendarUnitMonth, *dateRange_->fromDate())
      .length;
}
