// One calendar month: the first day at 00:00 to the first day of the next month.
// Title: "LLLL, yyyy" (e.g. "March, 2026").
#pragma once
#include <string>

#include "Classes/Model/Interval.h"
#include "platform/foundation/Date.h"

class MonthInterval : public Interval {
 public:
  MonthInterval();  // the period containing now
  explicit MonthInterval(Date date);

  std::string title() const override;
  Ref<Interval> prev() const override;
  Ref<Interval> next() const override;
};
