#include "bridge/StopActivityLiveIntent.h"

#include "Classes/Model/GUID.h"
#include "Classes/Service/LogService.h"
#include "bridge/ActivityAttribute.h"
#include "bridge/LiveActivityManager.h"
#include "bridge/WidgetManager.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/widgets/LiveActivityCenter.h"

void StopActivityLiveIntent::perform() {
  const std::string guid = upperCasedGUID(activityId);
  bool written = false;
  {
    WidgetManager manager(WidgetManager::defaultDatabasePath());
    Ref<WidgetActivity> found;
    for (const auto& a : manager.findActivities())
      if (a->guid && upperCasedGUID(*a->guid) == guid) {
        found = a;
        break;
      }
    if (!found)
      ZLOG_INFO("Live Activity button: no open activity {}", activityId);
    else if (operation == "stop")
      written = manager.stopActivity(found);
    else if (operation == "pause")
      written = manager.pauseActivity(found);
    else
      ZLOG_INFO("Live Activity button: unknown operation {}", operation);
    if (found && !written) ZLOG_WARN("Live Activity button: {} not stored", operation);
  }

  if (!written) {
    // Nothing changed: the Live Activity keeps (or regains) what the data says.
    DispatchQueue::main().async([] { LiveActivityManager::shared().activityUpdated(); });
    return;
  }

  // Mark, then end, in this order.
  auto& center = LiveActivityCenter::shared();
  for (const auto& live : center.activities(ActivityAttribute::kTypeName)) {
    auto state = ActivityAttribute::ContentState::decode(live.contentState);
    if (!state || upperCasedGUID(state->guid) != guid) continue;
    state->message = operation;
    center.update(live.id, state->encode());
    center.end(live.id, std::nullopt, LiveActivityDismissal::Immediate);
  }
  DispatchQueue::main().async([] {
    LogService::sharedInstance().cleanCache();
    NotificationCenter::defaultCenter().post(kLogAddedNotification);
  });
}
