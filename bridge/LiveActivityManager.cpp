/*
 * Compares the stored running activity with the Live Activities the system holds, and requests,
 * updates or ends them to match. Construction does this once and then subscribes to log and type
 * changes, each of which runs the same full comparison in activityUpdated. No copy of the last
 * state is kept, so repeated notifications do no harm to the result.
 */
#include "bridge/LiveActivityManager.h"

#include <memory>
#include <mutex>

#include "Classes/Service/CategoryService.h"
#include "Classes/Service/LogService.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/uikit/Screen.h"
#include "platform/widgets/LiveActivityCenter.h"

namespace {
// Guards gShared, both when it is made and when it is reset.
std::mutex gMutex;
std::unique_ptr<LiveActivityManager> gShared;
}  // namespace

LiveActivityManager& LiveActivityManager::shared() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    // Registered once per process, although the instance may be made again after a reset. A reset
    // destroys the manager, so references obtained earlier must not be used after it.
    SharedInstances::registerReset([] {
      std::lock_guard lock(gMutex);
      gShared.reset();
    });
  });
  // Held while the constructor runs, and that already calls activityUpdated; nothing on that path
  // may call shared(), since the mutex is not recursive.
  std::lock_guard lock(gMutex);
  if (!gShared)
    gShared.reset(
        new LiveActivityManager(LogService::sharedInstance(), CategoryService::sharedInstance()));
  return *gShared;
}

LiveActivityManager::LiveActivityManager(LogService& activityManager, CategoryService& typeManager)
    : activityManager_(activityManager), typeManager_(typeManager) {
  // Off the phone nothing is observed or shown at start, though a direct call to activityUpdated
  // still does its work.
  if (ui::Screen::mainScreen().idiom() != ui::UserInterfaceIdiom::Phone) return;
  update();
  auto& center = NotificationCenter::defaultCenter();
  center.addObserver(kLogAddedNotification, this,
                     [this](const Notification&) { activityUpdated(); });
  center.addObserver(kCategoryUpdatedNotification, this,
                     [this](const Notification&) { activityUpdated(); });
}

LiveActivityManager::~LiveActivityManager() {
  // The observers capture this, so they must be gone before the object is.
  NotificationCenter::defaultCenter().removeObserver(this);
}

void LiveActivityManager::update() { activityUpdated(); }

void LiveActivityManager::activityUpdated() {
  auto& center = LiveActivityCenter::shared();
  // Leaves existing Live Activities as they are; only the cases below close them.
  if (!center.areActivitiesEnabled()) {
    ZLOG_INFO("Activities are not enabled");
    return;
  }
  Ref<TimeLog> running;
  // Takes the first log in state 1, so the order of currentActivities decides which of several
  // running ones is shown.
  for (const auto& log : activityManager_.currentActivities())
    if (log->state == 1) {
      running = log;
      break;
    }
  if (!running) {
    ZLOG_DEBUG("No running activities. Closing");
    close();
    return;
  }
  const std::string typeGuid = running->categoryGuid().value_or("");
  auto type = typeManager_.categoryByGUID(typeGuid);
  if (!type) {
    ZLOG_DEBUG("Type not found {}", typeGuid);
    close();
    return;
  }
  // Nothing may be left showing stale data: incomplete data ends the Live Activity too.
  if (!running->guid || !running->startDate || !type->name || !type->imageGuid) {
    ZLOG_DEBUG("Incomplete data for the running activity. Closing");
    close();
    return;
  }
  ActivityAttribute::ContentState state;
  state.guid = *running->guid;
  state.typeName = *type->name;
  state.icon = *type->imageGuid;
  state.color = type->color;
  state.start = *running->startDate;
  state.message = "";

  const auto existing = center.activities(ActivityAttribute::kTypeName);
  if (existing.empty()) {
    ZLOG_DEBUG("No live activities found. Adding {}", state.typeName);
    add(state);
    return;
  }
  const std::string encoded = state.encode();
  // Existing ones are reused even when a different log now runs: the new guid and start simply
  // replace the old content.
  for (const auto& activity : existing) {
    ZLOG_DEBUG("Updating live activity to {}", state.typeName);
    center.update(activity.id, encoded);
  }
}

void LiveActivityManager::add(const ActivityAttribute::ContentState& state) {
  Error error;
  // A refusal is logged and not retried here; the next notification finds no Live Activity and
  // requests again.
  if (!LiveActivityCenter::shared().request(ActivityAttribute::kTypeName,
                                            ActivityAttribute::encode(), state.encode(), &error)) {
    ZLOG_ERROR("LiveActivityManager: Error in LiveActivityManager: {}", error.description);
    close();
  }
}

void LiveActivityManager::close() {
  auto& center = LiveActivityCenter::shared();
  // With none present the loop does nothing, so close may be called repeatedly.
  for (const auto& activity : center.activities(ActivityAttribute::kTypeName))
    center.end(activity.id, std::nullopt, LiveActivityDismissal::Immediate);
}
