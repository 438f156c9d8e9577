/*
 * Carries out a widget button's press on the stored data. perform opens a manager, looks the
 * activity up, applies the operation, and translates the manager's flags into an Outcome. The
 * accessors describe the latest perform, so they are read after it.
 */
#include "extensions/widget/lib/StopActivityIntent.h"

#include "Classes/Model/GUID.h"
#include "bridge/WidgetManager.h"
#include "platform/foundation/Log.h"

StopActivityIntent::Outcome StopActivityIntent::perform() {
  // Cleared first so that a second perform on the same intent does not report the earlier result.
  failureReason_.clear();
  removedAsTooShort_ = false;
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
    // Finding nothing can also mean that the data was not readable, so both flags are asked before
    // the activity is declared not open.
    if (manager.dataBusy()) {
      ZLOG_ERROR("Widget button: {} of {} not stored, the data is busy", operation, activityId);
      return Outcome::Busy;
    }
    if (manager.dataUnreadable()) {
      failureReason_ = manager.failureReason();
      ZLOG_ERROR("Widget button: {} of {} not stored, the data cannot be read: {}", operation,
                 activityId, failureReason_);
      return Outcome::Unreadable;
    }
    ZLOG_INFO("Widget button: no open activity {}", activityId);
    return Outcome::NoOpenActivity;
  }
  bool stored = false;
  if (operation == "stop") {
    stored = manager.stopActivity(found);
  } else if (operation == "pause") {
    // The setting is checked again at the press, since the button may have been drawn while pauses
    // were still allowed.
    if (!manager.pauseEnabled()) {
      ZLOG_INFO("Widget button: pause of {} refused, pauses are disabled", activityId);
      return Outcome::PausesOff;
    }
    stored = manager.pauseActivity(found);
  } else {
    ZLOG_INFO("Widget button: unknown operation {}", operation);
    return Outcome::UnknownOperation;
  }
  // Comes before the general failure below; otherwise an activity closed by another process would
  // be reported as NotStored.
  if (!stored && manager.changedElsewhere()) {
    ZLOG_INFO("Widget button: {} was closed elsewhere meanwhile", activityId);
    return Outcome::NoOpenActivity;
  }
  if (!stored) {
    ZLOG_ERROR("Widget button: {} of {} not stored", operation, activityId);
    return manager.dataBusy() ? Outcome::Busy : Outcome::NotStored;
  }
  removedAsTooShort_ = manager.removedAsTooShort();
  return Outcome::Stored;
}
