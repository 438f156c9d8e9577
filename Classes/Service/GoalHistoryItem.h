// One past entry of a goal's history: a calendar period (day, week, month goals) or one recorded
// interval (per-activity and per-interval goals, no period), with the seconds counted. Plain value.
#pragma once
#include <cstdint>

#include "Classes/Model/Interval.h"
#include "platform/foundation/Ref.h"

struct GoalHistoryItem {
  Ref<Interval> interval;
  int64_t duration = 0;  // seconds
};
