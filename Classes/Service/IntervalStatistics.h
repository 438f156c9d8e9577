// The tracked seconds of one calendar period (day, week, month or year), overlapping intervals
// counted once. Plain value; the period is shared and immutable.
#pragma once
#include <cstdint>

#include "Classes/Model/Interval.h"
#include "platform/foundation/Ref.h"

struct IntervalStatistics {
  Ref<Interval> interval;
  int64_t duration = 0;  // seconds
};
