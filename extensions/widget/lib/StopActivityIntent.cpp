#include "extensions/widget/lib/StopActivityIntent.h"

#include "Classes/Model/GUID.h"
#include "bridge/WidgetManager.h"
#include "platform/foundation/Log.h"

void StopActivityIntent::perform() {
  WidgetManager manager(WidgetManager::defaultDatabasePath());
  const std::string wanted = upperCasedGUID(activityId);
  Ref<WidgetActivity> found;
  for (const auto& activity : manager.findActivities()) {
    if (activity->guid && upperCasedGUID(*activity->guid) == wanted) {
      found = activity;
      break;
    }
  }
  if (!found) {
    ZLOG_INFO("Widget button: no open activity {}", activityId);
    return;
  }
  bool stored = false;
  if (operation == "stop") {
    stored = manager.stopActivity(found);
  } else if (operation == "pause") {
    stored = manager.pauseActivity(found);
  } else {
    ZLOG_INFO("Widget button: unknown operation {}", operation);
    return;
  }
  if (!stored) ZLOG_ERROR("Widget button: {} of {} not stored", operation, activityId);
}
