/*
 * Reloads the widget's timelines when activities, types, watch data or a restored backup are
 * announced as changed, and carries out the stop or pause that a widget link asks for. The shared
 * instance is made on first use and listens from its constructor until its destructor; after a
 * reset the next shared() call builds a new one.
 */
#include "bridge/WidgetKitHelper.h"

#include <memory>
#include <mutex>

#include "Classes/Model/GUID.h"
#include "Classes/Model/User.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/UserService.h"
#include "bridge/WidgetManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/widgets/WidgetCenter.h"

namespace {
// Guards gShared while it is created, reset or looked up.
std::mutex gMutex;
std::unique_ptr<WidgetKitHelper> gShared;
}  // namespace

WidgetKitHelper& WidgetKitHelper::shared() {
  static std::once_flag registered;
  // The reset hook works on gShared and not on one instance, so a single registration serves later
  // instances too.
  std::call_once(registered, [] {
    SharedInstances::registerReset([] {
      std::lock_guard lock(gMutex);
      gShared.reset();
    });
  });
  std::lock_guard lock(gMutex);
  if (!gShared) gShared.reset(new WidgetKitHelper());
  return *gShared;
}

WidgetKitHelper::WidgetKitHelper() {
  auto& center = NotificationCenter::defaultCenter();
  for (const char* name : {kLogAddedNotification, kCategoryUpdatedNotification,
                           kWatchUpdatedNotification, kBackupRestoredNotification})
    center.addObserver(name, this, [this](const Notification&) { reloadAllWidgets(); });
}

// The observers capture this, so they must be gone before the object is.
WidgetKitHelper::~WidgetKitHelper() { NotificationCenter::defaultCenter().removeObserver(this); }

void WidgetKitHelper::processClickWithAction(const std::string& action,
                                             const std::string& activityId) {
  auto& logs = LogService::sharedInstance();
  // Upper-cased first, so a link with a lower-case GUID finds the same activity.
  auto log = logs.logByGUID(upperCasedGUID(activityId));
  // A deleted activity counts as absent; only a running one is changed from a link.
  // The widget is reloaded either way, so a widget that showed a stale state catches up.
  if (!log || log->deleted || log->state != 1) {
    ZLOG_INFO("Widget click ignored: no running activity {}", activityId);
  } else if (action == "stop")
    logs.stop(log, minDuration());
  else if (action == "pause")
    logs.pause(log, minDuration());
  else
    ZLOG_INFO("Widget click with unknown action {}", action);
  reloadAllWidgets();
}

int32_t WidgetKitHelper::minDuration() {
  auto user = UserService::sharedInstance().user();
  // The setting holds an index, not a duration, and has to be converted; without a user the
  // minimum is 0.
  return user ? WidgetManager::minDurationForIndex(user->activityMinDuration) : 0;
}

void WidgetKitHelper::reloadAllWidgets() {
  WidgetCenter::shared().reloadTimelinesOfKind(kWidgetKind);
}
