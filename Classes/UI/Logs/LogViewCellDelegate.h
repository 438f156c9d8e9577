// What an interval row tells the screen that lists it: its icon button was tapped. The screen
// opens the interval's activity.
#pragma once
#include "Classes/Model/TimeInterval.h"
#include "platform/foundation/Ref.h"

class LogViewCellDelegate {
 public:
  virtual ~LogViewCellDelegate() = default;
  virtual void didSelectTimeInterval(const Ref<TimeInterval>& interval) = 0;
};
