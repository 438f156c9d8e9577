// A calendar period that the history, goals and statistics step through. The base is the
// abstract period: no range, an empty title, no neighbours. Subclasses (DayInterval,
// WeekInterval, MonthInterval, YearInterval) own one DateRange made by their constructor and
// never changed afterwards; prev()/next() make new objects. Immutable values, shareable.
#pragma once
#include <cstdint>
#include <string>

#include "Classes/Model/DateRange.h"
#include "platform/foundation/Ref.h"

class Interval {
 public:
  virtual ~Interval() = default;

  // The period's range; empty for the abstract base. Do not modify the returned range.
  const Ref<DateRange>& dateRange() const { return dateRange_; }
  virtual std::string title() const { return ""; }
  virtual Ref<Interval> prev() const { return nullptr; }
  virtual Ref<Interval> next() const { return nullptr; }

  // The number of days of the calendar month containing the period's start (0 without a range).
  int64_t days() const;

 protected:
  Ref<DateRange> dateRange_;
};
