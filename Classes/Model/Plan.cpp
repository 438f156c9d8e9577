/*
 * Resets or copies a plan, with the type behind a setter because choosing none also wipes the
 * rest.
 */
#include "Classes/Model/Plan.h"

void Plan::setPlanType(int32_t type) {
  planType_ = type;
  if (type == kTypeNone) {
    plannedFinish.reset();
    plannedDuration = 0;
    alertTime = 1;
    alertRepeatInterval = 0;
    alertRepeatTimes = 0;
  }
}

Ref<Plan> Plan::clone() const {
  auto p = std::make_shared<Plan>();
  // Type 0 resets the other fields, so this must come before they are copied.
  p->setPlanType(planType_);
  p->plannedFinish = plannedFinish;
  p->plannedDuration = plannedDuration;
  p->alertTime = alertTime;
  p->alertRepeatInterval = alertRepeatInterval;
  p->alertRepeatTimes = alertRepeatTimes;
  return p;
}
