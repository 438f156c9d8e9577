// The all-time totals of one activity type together with its descendant types, as the database's
// per-type totals give them. Plain value.
#pragma once
#include <cstdint>
#include <string>

struct TotalCategoryStatistics {
  std::string categoryGuid;
  uint64_t duration = 0;  // seconds
  uint64_t numberOfActivities = 0;
  uint64_t numberOfIntervals = 0;
};
