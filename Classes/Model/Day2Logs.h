// One day of the history list: the day, its intervals (newest start first) and the formatted
// total that the history screen fills in.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DateComponents.h"
#include "platform/foundation/Ref.h"

class TimeInterval;

class Day2Logs {
 public:
  DateComponents day;  // year, month and day
  std::vector<Ref<TimeInterval>> intervals;
  std::optional<std::string> trackedTime;
};
