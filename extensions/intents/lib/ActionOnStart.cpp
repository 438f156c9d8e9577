#include "extensions/intents/lib/ActionOnStart.h"

#include "bridge/WidgetManager.h"
#include "platform/foundation/Log.h"

bool ActionOnStart::apply(WidgetManager& manager, const Changed& changed) {
  const int action = manager.actionOnNewActivity();
  if (action == 0) return true;
  bool all = true;
  for (const auto& activity : manager.findRunningActivities()) {
    const bool pause = action == 2;
    const bool stored = pause ? manager.pauseActivity(activity) : manager.stopActivity(activity);
    if (!stored) {
      ZLOG_WARN("Action on start: {} not stored for {}", pause ? "pause" : "stop",
                activity->description());
      all = false;
    }
    if (changed) changed(activity, pause, stored);
  }
  return all;
}
