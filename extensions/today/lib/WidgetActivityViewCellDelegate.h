// Receives the button taps of the Today widget's activity rows (the widget controller).
#pragma once
#include "bridge/WidgetActivity.h"
#include "platform/foundation/Ref.h"

class WidgetActivityViewCellDelegate {
 public:
  virtual ~WidgetActivityViewCellDelegate() = default;
  virtual void didStopActivity(const Ref<WidgetActivity>& activity) = 0;
  virtual void didPauseActivity(const Ref<WidgetActivity>& activity) = 0;
  virtual void didResumeActivity(const Ref<WidgetActivity>& activity) = 0;
};
