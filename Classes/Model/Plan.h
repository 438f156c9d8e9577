// The plan of one activity (the plan columns of a stored activity): a planned duration or a
// planned finish time, and when and how often to alert about it. Owned by its TimeLog.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/foundation/Date.h"
#include "platform/foundation/Ref.h"

class Plan {
 public:
  static constexpr int32_t kTypeNone = 0;
  static constexpr int32_t kTypeDuration = 1;
  static constexpr int32_t kTypeFinish = 2;

  Plan() { setPlanType(kTypeNone); }

  int32_t planType() const { return planType_; }
  // Setting type 0 also clears the plan back to its defaults (alertTime 1, not 0); types 1 and 2
  // leave the other fields as they are.
  void setPlanType(int32_t type);

  uint64_t plannedDuration = 0;       // seconds (type 1)
  std::optional<Date> plannedFinish;  // type 2
  // 0 no alert, 1 at the planned end, 2/3/4/5: 1/5/10/15 minutes before.
  int32_t alertTime = 1;
  int32_t alertRepeatInterval = 0;  // repeat every 5*n minutes; 0 none
  int32_t alertRepeatTimes = 0;     // 0 never, 1..5 that many, 6 "without end" (15 repetitions)

  // Copies the type first (through setPlanType), then every other field.
  Ref<Plan> clone() const;

 private:
  int32_t planType_ = kTypeNone;
};
