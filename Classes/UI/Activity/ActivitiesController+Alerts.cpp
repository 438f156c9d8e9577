// The goal and plan alerts of the Activities screen: local notifications scheduled from the
// current activities and the goals, rescheduled from scratch on every run.
#include <algorithm>
#include <string>

#include "Classes/Model/Goal.h"
#include "Classes/Service/GoalService.h"
#include "Classes/Service/LogService.h"
#include "Classes/UI/Activity/ActivitiesController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/uikit/Application.h"

namespace {

// Puts `value` where the text has "%@" (the first one).
std::string withPlaceholder(std::string text, const std::string& value) {
  const size_t at = text.find("%@");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

Value alertInfo(const char* kind) {
  return Value(Value::Dictionary{{ActivitiesController::kAlertKindKey, Value(kind)}});
}

// Whether this screen scheduled the notification. Reminders and other notifications of the
// application are not this screen's to cancel.
bool isOwnAlert(const ui::LocalNotification& n) {
  if (!n.userInfo.isDictionary() || !n.userInfo.contains(ActivitiesController::kAlertKindKey))
    return false;
  const std::string kind = n.userInfo[ActivitiesController::kAlertKindKey].asString();
  return kind == ActivitiesController::kPlanAlertKind ||
         kind == ActivitiesController::kGoalAlertKind;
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
  const std::vector<Ref<TimeLog>> activities = LogService::sharedInstance().currentActivities();
  ui::Application& app = ui::Application::sharedApplication();
  for (const auto& pending : app.scheduledLocalNotifications())
    if (isOwnAlert(pending)) app.cancelLocalNotification(pending);
  const Date now = Clock::now();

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
    ui::LocalNotification n;
    n.fireDate = goalTime.notificationDate;
    n.soundName = goal.alertSoundFile.value_or("");
    n.alertBody =
        withPlaceholder(goal.goalType == Goal::kReachDuration
                            ? L("Congratulations! Goal reached: '%@'")
                            : L("Attention! Time limit of the goal '%@' has just been reached."),
                        goal.name.value_or(""));
    n.userInfo = alertInfo(kGoalAlertKind);
    app.scheduleLocalNotification(n);
    ZLOG_INFO("Goal fire date: {}", PropertyList::iso8601(*goalTime.notificationDate));
  }

  for (const auto& activity : activities) {
    Ref<LogCategory> type = activity->category();
    const std::string name = type ? type->name.value_or("") : "";
    for (const Date& date : activity->notificationDates()) {
      if (!(date > now)) continue;
      ui::LocalNotification n;
      n.fireDate = date;
      n.soundName = kDefaultSoundName;
      n.alertBody = name + ": " + L("Time to finish");
      n.userInfo = alertInfo(kPlanAlertKind);
      app.scheduleLocalNotification(n);
      ZLOG_INFO("Fire date: {}", PropertyList::iso8601(date));
    }
  }
}
