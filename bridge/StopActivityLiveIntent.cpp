#include "bridge/StopActivityLiveIntent.h"

#include "Classes/Model/GUID.h"
#include "Classes/Service/LogService.h"
#include "bridge/ActivityAttribute.h"
#include "bridge/ClosedActivityAnswer.h"
#include "bridge/LiveActivityManager.h"
#include "bridge/WidgetManager.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/Value.h"
#include "platform/widgets/LiveActivityCenter.h"

void StopActivityLiveIntent::perform() {
  const std::string guid = upperCasedGUID(activityId);
  bool written = false;
  bool goneElsewhere = false;  // stopped, paused or removed by another process before this tap
  bool notStored = false;      // the data could not be read or written: nothing changed
  bool busy = false;           // ... because another program held it past the busy timeout
  bool notKept = false;        // removed: nothing of it ran, or less than the minimum
  std::string typeName;
  {
    WidgetManager manager(WidgetManager::defaultDatabasePath());
    Ref<WidgetActivity> found;
    const auto open = manager.findActivities();
    const bool readFailed = manager.lastReadFailed();
    for (const auto& a : open)
      if (a->guid && upperCasedGUID(*a->guid) == guid) {
        found = a;
        break;
      }
    if (found && found->categoryGuid)
      typeName = manager.storedTypeName(*found->categoryGuid).value_or("");
    if (readFailed)
      ZLOG_WARN("Live Activity button: {} not stored: the data could not be read", operation);
    else if (!found)
      ZLOG_INFO("Live Activity button: no open activity {}", activityId);
    else if (operation == "stop")
      written = manager.stopActivity(found);
    else if (operation == "pause")
      written = manager.pauseActivity(found);
    else
      ZLOG_INFO("Live Activity button: unknown operation {}", operation);
    goneElsewhere = !readFailed && (!found || (!written && manager.changedElsewhere()));
    notStored = readFailed || (found && !written && !goneElsewhere &&
                               (operation == "stop" || operation == "pause"));
    if (found && !written && notStored)
      ZLOG_WARN("Live Activity button: {} not stored", operation);
    busy = notStored && manager.dataBusy();
    notKept = written && manager.removedAsTooShort();
  }

  if (notStored) {
    // Nothing changed, so the Live Activity already shows what is stored; reading it again here
    // would only wait for the same program. The application says so when it is next in front.
    const std::string op = operation;
    DispatchQueue::main().async([op, busy] {
      NotificationCenter::defaultCenter().post(
          kLiveActivityButtonNotStoredNotification, {},
          Value(Value::Dictionary{{"operation", Value(op)}, {"busy", Value(busy)}}));
    });
    return;
  }

  if (!written) {
    // Nothing changed here, but the activity may have been stopped or paused by another process:
    // the Live Activity shows what is stored (and ends when nothing runs), not the application's
    // copy from before that change.
    DispatchQueue::main().async([goneElsewhere] {
      LogService::sharedInstance().cleanCache();
      if (goneElsewhere)
        NotificationCenter::defaultCenter().post(kLogAddedNotification);
      LiveActivityManager::shared().activityUpdated();
    });
    return;
  }

  // Mark, then end, in this order. An activity that was not kept (stopped or paused before its
  // start, or before the minimum) says so: its last content carries the words the extensions
  // answer, and it stays on the lock screen until the person has seen it there.
  auto& center = LiveActivityCenter::shared();
  for (const auto& live : center.activities(ActivityAttribute::kTypeName)) {
    auto state = ActivityAttribute::ContentState::decode(live.contentState);
    if (!state || upperCasedGUID(state->guid) != guid) continue;
    state->message = operation;
    center.update(live.id, state->encode());
    if (notKept) {
      state->message = closedActivityAnswer(operation == "stop", true, typeName);
      center.end(live.id, state->encode(), LiveActivityDismissal::Default);
    } else {
      center.end(live.id, std::nullopt, LiveActivityDismissal::Immediate);
    }
  }
  DispatchQueue::main().async([] {
    LogService::sharedInstance().cleanCache();
    NotificationCenter::defaultCenter().post(kLogAddedNotification);
  });
}
