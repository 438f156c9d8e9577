// The goal and plan alerts of the Activities screen, scheduled from the current activities and
// the goals at launch and after every change. The system's notification centre keeps them as
// pending requests on disk, so one set before the application closed still comes: at the next
// launch it is delivered at once when its time passed meanwhile, and scheduled again otherwise.
// Each alert has an identifier made of what it is about and its time, so scheduling again
// replaces it instead of adding a second one.
#include <algorithm>
#include <set>
#include <string>

#include "Classes/Model/DateExtension.h"

#include "Classes/Model/Goal.h"
#include "Classes/Service/GoalService.h"
#include "Classes/Service/LogService.h"
#include "Classes/UI/Activity/ActivitiesController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/uikit/Application.h"

namespace {

// Puts `value` where the text has "%@" (the first one).
std::string withPlaceholder(std::string text, const std::string& value) {
  const size_t at = text.find("%@");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// The alert's moment, kept exactly beside the request's calendar trigger, and its sound file.
constexpr const char* kFireDateKey = "fireDate";
constexpr const char* kSoundKey = "sound";

Value alertInfo(const char* kind, Date fireDate, const std::string& sound) {
  return Value(Value::Dictionary{{ActivitiesController::kAlertKindKey, Value(kind)},
                                 {kFireDateKey, Value(fireDate.seconds())},
                                 {kSoundKey, Value(sound)}});
}

// Whether this screen scheduled the notification. Reminders and other notifications of the
// application are not this screen's to cancel.
bool isOwnAlert(const Value& userInfo) {
  if (!userInfo.isDictionary() || !userInfo.contains(ActivitiesController::kAlertKindKey))
    return false;
  const std::string kind = userInfo[ActivitiesController::kAlertKindKey].asString();
  return kind == ActivitiesController::kPlanAlertKind ||
         kind == ActivitiesController::kGoalAlertKind;
}

// One alert as the process schedules it and as the system keeps it.
ui::LocalNotification localNotificationFor(const NotificationRequest& request) {
  ui::LocalNotification n;
  n.fireDate = Date(double(request.userInfo[kFireDateKey].asInteger()));
  n.alertBody = request.body;
  n.soundName = request.userInfo[kSoundKey].asString();
  n.userInfo = request.userInfo;
  n.requestIdentifier = request.identifier;
  return n;
}

NotificationRequest alertRequest(const std::string& about, const char* kind, Date fireDate,
                                 const std::string& body, const std::string& sound) {
  NotificationRequest r;
  r.identifier = std::string(kind) + "-alert-" + about + "-" + std::to_string(fireDate.seconds());
  r.body = body;
  r.userInfo = alertInfo(kind, fireDate, sound);
  r.defaultSound = !sound.empty();
  r.trigger = DateExtension::dayTimeComponent(fireDate);
  return r;
}

// Drops this process's copy of an alert, if it has one.
void cancelInProcess(ui::Application& app, const std::string& identifier) {
  for (const auto& pending : app.scheduledLocalNotifications())
    if (pending.requestIdentifier == identifier) app.cancelLocalNotification(pending);
}

// The alerts the system held whose time has come (while nothing ran, or before this process
// delivered them): delivered now, once; delivering one takes it off the pending list.
void deliverHeldAlerts(ui::Application& app, Date now) {
  for (const auto& request : UserNotificationCenter::currentNotificationCenter().pendingRequests()) {
    if (!isOwnAlert(request.userInfo)) continue;
    const ui::LocalNotification n = localNotificationFor(request);
    if (*n.fireDate > now) continue;
    cancelInProcess(app, request.identifier);
    app.presentLocalNotificationNow(n);
  }
}

}  // namespace

std::vector<GoalTime> ActivitiesController::filterGoalTimesByNotificationDate(
    const std::vector<GoalTime>& goalTimes) {
  const Date now = Clock::now();
  std::vector<GoalTime> kept;
  for (GoalTime goalTime : goalTimes) {
    if (!goalTime.goal || !goalTime.goal->alert || !goalTime.startDate) continue;
    const Date date = goalTime.startDate->dateByAddingTimeInterval(double(goalTime.leftTime));
    if (date > now) {
      goalTime.notificationDate = date;
      kept.push_back(std::move(goalTime));
    }
  }
  std::stable_sort(kept.begin(), kept.end(), [](const GoalTime& a, const GoalTime& b) {
    return *a.notificationDate < *b.notificationDate;
  });
  return kept;
}

void ActivitiesController::updateAllNotifications(const Notification*) {
  ui::Application& app = ui::Application::sharedApplication();
  const Date now = Clock::now();
  deliverHeldAlerts(app, now);

  std::vector<NotificationRequest> wanted;
  const std::vector<GoalTime> goalTimes = filterGoalTimesByNotificationDate(
      GoalService::sharedInstance().goalTimesForCurrentActivities());
  for (size_t k = 0; k < goalTimes.size(); ++k) {
    if (k >= size_t(kMaxGoalAlerts)) break;
    const GoalTime& goalTime = goalTimes[k];
    // The first ones always; later ones only within the next day.
    if (k >= size_t(kGoalAlertsAlwaysScheduled) &&
        goalTime.notificationDate->timeIntervalSinceDate(now) > 86400)
      break;
    const Goal& goal = *goalTime.goal;
    const std::string body =
        withPlaceholder(goal.goalType == Goal::kReachDuration
                            ? L("Congratulations! Goal reached: '%@'")
                            : L("Attention! Time limit of the goal '%@' has just been reached."),
                        goal.name.value_or(""));
    wanted.push_back(alertRequest(goal.guid.value_or(goal.name.value_or("")), kGoalAlertKind,
                                  *goalTime.notificationDate, body,
                                  goal.alertSoundFile.value_or("")));
    ZLOG_INFO("Goal fire date: {}", PropertyList::iso8601(*goalTime.notificationDate));
  }

  for (const auto& activity : LogService::sharedInstance().currentActivities()) {
    Ref<LogCategory> type = activity->category();
    const std::string name = type ? type->name.value_or("") : "";
    for (const Date& date : activity->notificationDates()) {
      if (!(date > now)) continue;
      wanted.push_back(alertRequest(activity->guid.value_or(name), kPlanAlertKind, date,
                                    name + ": " + L("Time to finish"), kDefaultSoundName));
      ZLOG_INFO("Fire date: {}", PropertyList::iso8601(date));
    }
  }

  // What is no longer wanted goes, from the system and from this process; the rest is added
  // again under the same identifiers, which replaces it.
  UserNotificationCenter& center = UserNotificationCenter::currentNotificationCenter();
  std::set<std::string> identifiers;
  for (const auto& r : wanted) identifiers.insert(r.identifier);
  std::vector<std::string> stale;
  for (const auto& pending : center.pendingRequests())
    if (isOwnAlert(pending.userInfo) && !identifiers.count(pending.identifier))
      stale.push_back(pending.identifier);
  if (!stale.empty()) center.removePendingNotificationRequestsWithIdentifiers(stale);
  for (const auto& pending : app.scheduledLocalNotifications())
    if (isOwnAlert(pending.userInfo)) app.cancelLocalNotification(pending);
  for (const auto& r : wanted) {
    center.addNotificationRequest(r);
    app.scheduleLocalNotification(localNotificationFor(r));
  }
}
