// What a current-activity row reports to the screen that shows it; the screen does the work.
#pragma once
#include "Classes/Model/TimeLog.h"
#include "platform/foundation/Ref.h"

class CurrentActivityItemDelegate {
 public:
  virtual ~CurrentActivityItemDelegate() = default;
  virtual void pausePressed(const Ref<TimeLog>& timeLog) = 0;
  virtual void stopPressed(const Ref<TimeLog>& timeLog) = 0;
  virtual void resumePressed(const Ref<TimeLog>& timeLog) = 0;
  virtual void editLogPressed(const Ref<TimeLog>& timeLog) = 0;
};
