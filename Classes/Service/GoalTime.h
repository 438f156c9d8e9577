// How far one goal has progressed now. Plain value made by GoalService; the Activities tab fills
// `notificationDate` when it schedules the goal's alert.
#pragma once
#include <cstdint>
#include <optional>

#include "Classes/Model/Goal.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Ref.h"

struct GoalTime {
  // Where the running part counted against the goal starts (never before the goal's current
  // period); absent when no running activity serves the goal.
  std::optional<Date> startDate;
  int64_t leftTime = 0;   // seconds: goal duration minus the time counted; negative when exceeded
  int64_t spentTime = 0;  // seconds counted
  Ref<Goal> goal;
  std::optional<Date> notificationDate;
  // The end of the day, week or month the numbers were counted for: from then on they belong to
  // a past period and are counted again.
  std::optional<Date> periodEnd;

  bool isStale(Date now) const { return periodEnd && now >= *periodEnd; }
};
