// One calendar day: local midnight to the next midnight (23 or 25 hours across a daylight-saving
// change). Title: the localised pattern "MMMM d, ccc".
#pragma once
#include <string>

#include "Classes/Model/Interval.h"
#include "platform/foundation/Date.h"

class DayInterval : public Interval {
 public:
  DayInterval();  // the period containing now
  explicit DayInterval(Date date);

  std::string title() const override;
  Ref<Interval> prev() const override;
  Ref<Interval> next() const override;
};
