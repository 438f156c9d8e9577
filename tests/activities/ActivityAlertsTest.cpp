// Goal and plan alerts of the Activities screen: which local notifications are pending after
// each change, with what text, sound and fire date; reminders of the application stay.
#include <algorithm>
#include <string>
#include <vector>

#include "Classes/Model/Goal.h"
#include "Classes/Model/Plan.h"
#include "Classes/Service/GoalService.h"
#include "platform/uikit/Application.h"
#include "tests/activities/ActivitiesTestSupport.h"

namespace {

// Each test starts or edits an activity, plan or goal through the screen's rows or the services,
// then reads the application's pending notifications to see what the Activities screen scheduled
// in response. The notifications live in the shared application, so alertsOfKind picks out those
// tagged with one alert kind and offsets turns their fire dates into seconds from a chosen moment.
// Time moves through letTimePass, which lets the tests compare exact offsets. The last test skips
// scheduling and calls the screen's goal filter directly.
class ActivityAlertsTest : public ActivitiesTest {
 protected:
  // Returns copies sorted by fire date, so callers can compare whole lists or take front() as the
  // earliest. Each matching notification must have a fire date, because the sort dereferences it.
  static std::vector<ui::LocalNotification> alertsOfKind(const char* kind) {
    std::vector<ui::LocalNotification> found;
    // The dictionary check comes before the key lookup because a notification may carry no user
    // info, like the plain reminder in the first test.
    for (const auto& n : ui::Application::sharedApplication().scheduledLocalNotifications())
      if (n.userInfo.isDictionary() && n.userInfo.contains(ActivitiesController::kAlertKindKey) &&
          n.userInfo[ActivitiesController::kAlertKindKey].asString() == kind)
        found.push_back(n);
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return *a.fireDate < *b.fireDate; });
    return found;
  }
  // Keeps the order of its input, so the expected lists below rely on alertsOfKind having sorted
  // it. An empty input gives an empty list.
  static std::vector<double> offsets(const std::vector<ui::LocalNotification>& ns, Date from) {
    std::vector<double> out;
    for (const auto& n : ns) out.push_back(n.fireDate->timeIntervalSinceDate(from));
    return out;
  }
  // The type must already be saved, since its guid is dereferenced. The duration is in seconds,
  // and the defaults make a limit goal with its alert on and no sound file.
  Ref<Goal> saveGoal(const std::string& name, const Ref<LogCategory>& type, int64_t seconds,
                     bool alert = true, int32_t goalType = Goal::kLimitDuration,
                     std::string sound = "") {
    auto goal = std::make_shared<Goal>();
    goal->name = name;
    goal->categories = std::vector<std::string>{*type->guid};
    goal->duration = seconds;
    goal->goalDurationType = Goal::kPerInterval;
    goal->goalType = goalType;
    goal->alert = alert;
    goal->alertSoundFile = sound;
    Error error;
    // A failed save is reported but does not end the test, as a fatal assertion cannot be used in
    // a function that returns a value.
    EXPECT_TRUE(GoalService::sharedInstance().saveOrUpdate(goal, &error)) << error.failureReason;
    return goal;
  }
};

TEST_F(ActivityAlertsTest, PlanAlertsFollowTheFinishTimeAndItsRepeats) {
  changeUser([](User& u) { u.activityMinDuration = ActivityMinDurationNone; });
  newType("Reading");
  show();
  // A reminder of the application is not the screen's to cancel.
  ui::LocalNotification reminder;
  // Two hours is well beyond the 1920 seconds this test lets pass, so the reminder is still
  // pending at the end.
  reminder.fireDate = Clock::now().dateByAddingTimeInterval(7200);
  reminder.alertBody = "Remind me";
  ui::Application::sharedApplication().scheduleLocalNotification(reminder);

  ASSERT_TRUE(tapType("Reading"));
  const Date start = Clock::now();
  // Finish within 30 minutes, alert 5 minutes before, then three times every 5 minutes.
  Ref<TimeLog> log = logs().currentActivities()[0];
  log->plan->setPlanType(Plan::kTypeFinish);
  log->plan->plannedFinish = start.dateByAddingTimeInterval(1800);
  log->plan->alertTime = 3;
  log->plan->alertRepeatInterval = 1;
  log->plan->alertRepeatTimes = 3;
  Error error;
  ASSERT_TRUE(logs().saveOrUpdate(log, &error)) << error.failureReason;

  std::vector<ui::LocalNotification> plan = alertsOfKind(ActivitiesController::kPlanAlertKind);
  // The finish is at 1800, so the first alert falls at 1800 - 300 = 1500, and the three repeats
  // follow at steps of 300.
  EXPECT_EQ(offsets(plan, start), (std::vector<double>{1500, 1800, 2100, 2400}));
  for (const auto& n : plan) {
    EXPECT_EQ(n.alertBody, "Reading: Time to finish");
    EXPECT_EQ(n.soundName, "default");
  }

  // Past alerts are not scheduled again; a paused activity keeps the alerts of its finish time.
  letTimePass(1860);
  row(0)->pauseButton->tap();
  EXPECT_EQ(offsets(alertsOfKind(ActivitiesController::kPlanAlertKind), start),
            (std::vector<double>{2100, 2400}));
  // Two plan alerts and the reminder.
  ASSERT_EQ(ui::Application::sharedApplication().scheduledLocalNotifications().size(), 3u);

  // The row shows the overtime of the finish time, still counting while paused.
  EXPECT_EQ(row(0)->minorTimerTitle->text, "Overtime");
  // 1860 seconds have passed against a finish at 1800, which leaves 60 over.
  EXPECT_EQ(row(0)->minorTimerLabel->text, "00:01:00");
  letTimePass(60);
  EXPECT_EQ(row(0)->minorTimerLabel->text, "00:02:00");

  row(0)->stopButton->tap();
  EXPECT_TRUE(alertsOfKind(ActivitiesController::kPlanAlertKind).empty());
  EXPECT_EQ(ui::Application::sharedApplication().scheduledLocalNotifications().size(), 1u);
}

TEST_F(ActivityAlertsTest, MaximumDurationPlanAlertsCountFromTheRunningPart) {
  changeUser([](User& u) { u.activityMinDuration = ActivityMinDurationNone; });
  newType("Reading");
  show();
  ASSERT_TRUE(tapType("Reading"));
  letTimePass(2400);  // 40 minutes recorded before a pause
  row(0)->pauseButton->tap();
  Ref<TimeLog> log = logs().currentActivities()[0];
  log->plan->setPlanType(Plan::kTypeDuration);
  log->plan->plannedDuration = 3600;
  log->plan->alertTime = 1;
  Error error;
  ASSERT_TRUE(logs().saveOrUpdate(log, &error)) << error.failureReason;
  // Paused: no running part, so no date for a duration plan.
  EXPECT_TRUE(alertsOfKind(ActivitiesController::kPlanAlertKind).empty());
  EXPECT_EQ(row(0)->minorTimerTitle->text, "Time Left");
  // 3600 planned less 2400 recorded leaves 1200 seconds. The pause that follows must not use any
  // of it up.
  EXPECT_EQ(row(0)->minorTimerLabel->text, "00:20:00");

  letTimePass(600);
  row(0)->resumeButton->tap();
  const Date resumed = Clock::now();
  // The 1200 seconds left are counted from the resume, not from the first start, and the 600
  // seconds of pause do not shorten them.
  EXPECT_EQ(offsets(alertsOfKind(ActivitiesController::kPlanAlertKind), resumed),
            std::vector<double>{1200});
  letTimePass(300);
  // 2400 seconds before the pause and 300 after it make 45 minutes, leaving 15 of the planned
  // hour.
  EXPECT_EQ(row(0)->majorTimerLabel->text, "00:45");
  EXPECT_EQ(row(0)->minorTimerLabel->text, "00:15:00");
}

TEST_F(ActivityAlertsTest, GoalAlertsAreCappedAndSayWhatTheGoalIs) {
  Ref<LogCategory> reading = newType("Reading");
  show();
  ASSERT_TRUE(tapType("Reading"));
  const Date start = Clock::now();

  struct Case {
    const char* what;
    int soon;   // goals due within the hour
    int later;  // goals due in two days, after the soon ones
    size_t expected;
  };
  // The last two cases both save twelve goals, fewer than the cap, so it is the distance of the
  // later three that drops them and not their number.
  const Case cases[] = {
      {"twenty due soon: capped at seventeen", 20, 0, 17},
      {"nine soon, three in two days: only the first nine", 9, 3, 9},
      {"twelve soon: all", 12, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    exec("DELETE FROM goal_category");
    exec("DELETE FROM goals");
    // The rows were deleted by direct SQL, past the service, so its cache has to be emptied before
    // the next goals are saved.
    GoalService::sharedInstance().cleanCache();
    // Durations run 60, 120, 180 and so on. The clock stands still during the loop, so each goal
    // falls due that many seconds after the start.
    for (int i = 0; i < c.soon; ++i) saveGoal("Soon " + std::to_string(i), reading, 60 * (i + 1));
    for (int i = 0; i < c.later; ++i)
      saveGoal("Later " + std::to_string(i), reading, 2 * 86400 + i);
    std::vector<ui::LocalNotification> goals = alertsOfKind(ActivitiesController::kGoalAlertKind);
    EXPECT_EQ(goals.size(), c.expected);
    // The size check above does not stop the test, so this keeps front() from being called on an
    // empty list.
    if (!goals.empty()) {
      EXPECT_EQ(goals.front().fireDate->timeIntervalSinceDate(start), 60);
      EXPECT_EQ(goals.front().alertBody,
                "Attention! Time limit of the goal 'Soon 0' has just been reached.");
      EXPECT_EQ(goals.front().soundName, "");
    }
  }

  // Reach goals congratulate, with their sound; exceeded goals and goals without alert get none.
  exec("DELETE FROM goal_category");
  exec("DELETE FROM goals");
  GoalService::sharedInstance().cleanCache();
  saveGoal("Read an hour", reading, 3600, true, Goal::kReachDuration, "alarm1.aiff");
  saveGoal("Silent", reading, 1800, false);
  letTimePass(120);
  // With 120 seconds already recorded, a limit of 60 is exceeded at the moment the goal is saved.
  saveGoal("Exceeded", reading, 60);
  std::vector<ui::LocalNotification> goals = alertsOfKind(ActivitiesController::kGoalAlertKind);
  ASSERT_EQ(goals.size(), 1u);
  EXPECT_EQ(goals[0].alertBody, "Congratulations! Goal reached: 'Read an hour'");
  EXPECT_EQ(goals[0].soundName, "alarm1.aiff");
  // Still measured from the start: the 120 seconds that passed count towards the hour and do not
  // push the alert back.
  EXPECT_EQ(goals[0].fireDate->timeIntervalSinceDate(start), 3600);
}

TEST_F(ActivityAlertsTest, GoalFilterKeepsFutureAlertsEarliestFirst) {
  show();
  auto goal = [](bool alert) {
    auto g = std::make_shared<Goal>();
    g->alert = alert;
    return g;
  };
  const Date now = Clock::now();
  std::vector<GoalTime> times(5);
  // The later goal is put first, so the expected order can only come from sorting.
  times[0] = {now, 600, 0, goal(true), std::nullopt, std::nullopt};
  times[1] = {now, 300, 0, goal(true), std::nullopt, std::nullopt};
  times[2] = {now, -10, 0, goal(true), std::nullopt, std::nullopt};  // already exceeded
  // Nothing running for it.
  times[3] = {std::nullopt, 60, 0, goal(true), std::nullopt, std::nullopt};
  times[4] = {now, 60, 0, goal(false), std::nullopt, std::nullopt};  // no alert wanted
  std::vector<GoalTime> kept = screen->filterGoalTimesByNotificationDate(times);
  ASSERT_EQ(kept.size(), 2u);
  // The entries went in without a notification date; the filter fills it in as the running date
  // plus the seconds left, here now + 300.
  EXPECT_EQ(*kept[0].notificationDate, now.dateByAddingTimeInterval(300));
  EXPECT_EQ(*kept[1].notificationDate, now.dateByAddingTimeInterval(600));
}

}  // namespace
