// One calendar year: 1 January at 00:00 to 1 January of the next year. Title: "yyyy".
#pragma once
#include <string>

#include "Classes/Model/Interval.h"
#include "platform/foundation/Date.h"

class YearInterval : public Interval {
 public:
  YearInterval();  // the period containing now
  explicit YearInterval(Date date);

  std::string title() const override;
  Ref<Interval> prev() const override;
  Ref<Interval> next() const override;
};
