// One activity type of the history list by type: the type's totals in the period and the
// intervals that make them up, in the order they were grouped. Made by the history screen and
// handed to the per-type history screen. Plain value; main thread.
#pragma once
#include <vector>

#include "Classes/Model/TimeInterval.h"
#include "Classes/Service/TotalCategoryStatistics.h"
#include "platform/foundation/Ref.h"

class ActivityTypeToIntervals {
 public:
  TotalCategoryStatistics activityType;
  std::vector<Ref<TimeInterval>> intervals;
};
