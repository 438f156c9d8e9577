// The tracked seconds of one calendar day, overlapping intervals counted once. Plain value.
#pragma once
#include <cstdint>

#include "platform/foundation/DateComponents.h"

struct DayStatistics {
  DateComponents dayComponents;  // year, month, day
  int64_t duration = 0;          // seconds
};
