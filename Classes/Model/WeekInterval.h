// One week starting on the settings' first day of the week (ModelLookup::firstDayOfWeek) at
// 00:00, ending one second before the next week starts (e.g. Monday 00:00:00 to Sunday 23:59:59).
// Title: both ends by the localised pattern "MMM dd", joined as "%@ - %@".
#pragma once
#include <string>

#include "Classes/Model/Interval.h"
#include "platform/foundation/Date.h"

class WeekInterval : public Interval {
 public:
  WeekInterval();  // the week containing now
  explicit WeekInterval(Date date);

  std::string title() const override;
  Ref<Interval> prev() const override;
  Ref<Interval> next() const override;

  // Midnight of the first day of the week containing `date` (never after it).
  static Date calculateFirstDayOfWeek(Date date);
};
