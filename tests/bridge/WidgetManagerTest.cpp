/*
 * Checks the manager's changes to activities (stop, pause, resume, remove), the settings that
 * steer them, and the reminders it schedules. Most tests create a running activity by SQL, let the
 * manager act on it, and then read the row or load the activity again, because a change does not
 * update the object passed in. Settings are written to the shared group before the manager is
 * asked. The reminder tests compare the notification center's pending requests before and after
 * scheduling, together with the dates from notifyHours.
 */
#include "Classes/Model/DateExtension.h"
#include "Classes/Model/NotifySettings.h"
#include "platform/foundation/Clock.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "tests/bridge/BridgeTestSupport.h"

namespace {

class WidgetManagerTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    type = newType("Read");
  }
  // A running activity started `secondsAgo` before now, with the given closed intervals.
  Ref<WidgetActivity> running(double secondsAgo, std::vector<std::pair<Date, Date>> ranges = {}) {
    auto log = storedLog(type, ranges);
    exec("UPDATE logs SET state = 1, start_date = ? WHERE guid = ?",
         {Clock::now().dateByAddingTimeInterval(-secondsAgo), log->guid});
    // The activity is loaded again after the update, so callers get the running state and start
    // date that were just set by SQL.
    return open(*log->guid);
  }
  // Reads the column directly, because a removed activity can no longer be loaded through open.
  int64_t deletedFlag(const Ref<WidgetActivity>& a) {
    return number("SELECT is_deleted FROM logs WHERE guid = ?", {a->guid});
  }
  Ref<LogCategory> type;
};

TEST_F(WidgetManagerTest, ShortStretchesFollowTheMinimumDuration) {
  struct Case {
    const char* name;
    Value minIndex;  // null: key absent
    double ranFor;
    bool earlier;
    size_t intervals;  // after the stop; SIZE_MAX: the activity was removed
  };
  // Index 1 stands for 10 seconds and 2 for 60; index 0, an absent key and an unknown index set no
  // minimum. A stretch of exactly 60 seconds is kept. One of 59 is dropped, and the activity goes
  // with it unless an earlier interval remains.
  const Case cases[] = {
      {"one minute, 59 s, earlier intervals", 2, 59, true, 1},
      {"one minute, 59 s, nothing else", 2, 59, false, SIZE_MAX},
      {"one minute, 60 s", 2, 60, false, 1},
      {"ten seconds, 9.9 s", 1, 9.9, false, SIZE_MAX},
      {"absent, 0 s", Value(), 0, false, 1},
      {"none, 0 s", 0, 0, false, 1},
      {"unknown index, 1 s", 7, 1, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setGroup("activityMinDuration", c.minIndex);
    // The stop happens at the current time, so starting the activity ranFor seconds ago makes the
    // new stretch exactly that long.
    auto a = c.earlier ? running(c.ranFor, {{at(7, 0), at(7, 30)}}) : running(c.ranFor);
    ASSERT_TRUE(a);
    clearFlag();
    ASSERT_TRUE(manager().stopActivity(a));
    EXPECT_TRUE(flagRaised());
    if (c.intervals == SIZE_MAX) {
      EXPECT_EQ(deletedFlag(a), 1);
      EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE guid = ? AND sync_status = 1 AND "
                       "updated_on = ? AND state = 1",
                       {a->guid, static_cast<int64_t>(kPinnedNow)}),
                1);  // removed as it was, no update of its row followed
      continue;
    }
    EXPECT_EQ(deletedFlag(a), 0);
    EXPECT_EQ(number("SELECT state FROM logs WHERE guid = ?", {a->guid}), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE log_guid = ? AND is_deleted = 0",
                     {a->guid}),
              static_cast<int64_t>(c.intervals));
  }
}

TEST_F(WidgetManagerTest, RemovalSoftDeletesEveryRowWithAFreshStamp) {
  setGroup("activityMinDuration", 3);
  auto a = running(100, {{at(7, 0), at(7, 30)}});
  ASSERT_TRUE(manager().dao().removeLogSilently(a));
  // The interval row must still exist, marked deleted and changed and stamped with the pinned
  // time; removal does not delete it from the table.
  EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE log_guid = ? AND is_deleted = 1 "
                   "AND sync_status = 1 AND updated_on = ?",
                   {a->guid, static_cast<int64_t>(kPinnedNow)}),
            1);
  EXPECT_EQ(deletedFlag(a), 1);
  EXPECT_EQ(open(*a->guid), nullptr);
}

TEST_F(WidgetManagerTest, PauseAndStopWorkOnCopiesAndLeaveStoredIntervalsAlone) {
  setGroup("dateTimePrecision", 1);  // loaded intervals carry whole-minute times
  // Loaded with minute precision this interval reads 7:00 to 7:30. If the pause wrote loaded
  // intervals back, the stored 30 and 45 seconds would be lost.
  auto a = running(600, {{at(7, 0, 30), at(7, 30, 45)}});
  ASSERT_TRUE(manager().pauseActivity(a));
  EXPECT_EQ(a->state, 1);  // the caller's object is untouched
  EXPECT_EQ(a->intervals.size(), 1u);
  auto paused = open(*a->guid);
  ASSERT_TRUE(paused);
  EXPECT_EQ(paused->state, 2);
  EXPECT_FALSE(paused->start);
  ASSERT_EQ(paused->intervals.size(), 2u);
  // The earlier interval keeps its stored seconds.
  EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE start = ? AND finish = ?",
                   {at(7, 0, 30), at(7, 30, 45)}),
            1);

  // Pausing again rewrites it as paused; stopping a paused one only changes the state.
  ASSERT_TRUE(manager().pauseActivity(paused));
  ASSERT_TRUE(manager().stopActivity(open(*a->guid)));
  EXPECT_EQ(number("SELECT state FROM logs WHERE guid = ?", {a->guid}), 0);
  // The two rows are the earlier interval and the 600 second run closed by the first pause.
  // Neither the second pause nor the stop may add another.
  EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE log_guid = ?", {a->guid}), 2);
}

TEST_F(WidgetManagerTest, ResumeOnlyRunsPausedActivitiesAndPauseHonoursTheSetting) {
  auto a = running(120);
  const Date started = Clock::now().dateByAddingTimeInterval(-120);
  clearFlag();
  EXPECT_FALSE(manager().resumeActivity(a));  // already running: its start is kept
  EXPECT_EQ(open(*a->guid)->start, started);
  EXPECT_FALSE(flagRaised());

  setGroup("pauseEnabled", false);
  // With pausing switched off the call is refused and the activity keeps running.
  EXPECT_FALSE(manager().pauseActivity(a));
  EXPECT_EQ(open(*a->guid)->state, 1);
  setGroup("pauseEnabled", true);
  ASSERT_TRUE(manager().pauseActivity(a));

  // Moving the clock by 300 seconds makes the new start differ from the original one, so keeping
  // the old start would be noticed.
  Clock::advance(300);
  // The activity is loaded again because a still says running after the pause, and resume refuses
  // a running activity.
  ASSERT_TRUE(manager().resumeActivity(open(*a->guid)));
  auto resumed = open(*a->guid);
  EXPECT_EQ(resumed->state, 1);
  EXPECT_EQ(resumed->start, Clock::now());
  EXPECT_EQ(resumed->intervals.size(), 1u);
}

TEST_F(WidgetManagerTest, ActionOnNewActivityReadsTheMirroredSetting) {
  struct Case {
    Value action, pauses;
    int expected;
  };
  // An absent action counts as 2, and an absent pause setting allows pausing. Action 2 drops to 1
  // when pausing is off, and the unknown value 9 also gives 1.
  const Case cases[] = {{Value(), Value(), 2}, {0, Value(), 0},     {1, true, 1}, {2, true, 2},
                        {2, false, 1},         {Value(), false, 1}, {9, true, 1}};
  for (const auto& c : cases) {
    // Both keys are set in each round, a null value meaning absent, so nothing carries over from
    // the case before.
    setGroup("actionOnNewActivity", c.action);
    setGroup("pauseEnabled", c.pauses);
    EXPECT_EQ(manager().actionOnNewActivity(), c.expected)
        << c.action.description() << " " << c.pauses.description();
  }
}

// --- Remind-me notifications ---

Value allHours() {
  // One row per hour with seven true values for the days, so that no reminder is held back by its
  // hour or weekday.
  Value::Array rows;
  for (int h = 0; h < 24; ++h) rows.push_back(Value(Value::Array(7, Value(true))));
  return Value(rows);
}

Value reminders(bool enabled, int minutes, int type) {
  return Value(Value::Dictionary{{"notifyEnabled", enabled},
                                 {"notifyMinutes", minutes},
                                 {"remindMeType", type},
                                 {"notifyIncludedHoursAndDays", allHours()}});
}

// Builds a request that was pending before the manager acts. The "remind-" prefix with type
// "notify" makes it look like an old reminder; a goal request has to survive.
NotificationRequest foreign(const std::string& id, const char* kind) {
  NotificationRequest r;
  r.identifier = id;
  r.userInfo = Value(Value::Dictionary{{"type", kind}});
  return r;
}

std::vector<NotificationRequest> pending() {
  return UserNotificationCenter::currentNotificationCenter().pendingRequests();
}

TEST_F(WidgetManagerTest, RemindersEveryFiveMinutesGiveTwentyRequests) {
  setGroup("notifySettings", reminders(true, 5, RemindMeTypeAlways));
  auto& center = UserNotificationCenter::currentNotificationCenter();
  center.addNotificationRequest(foreign("remind-OLD", "notify"));
  center.addNotificationRequest(foreign("goal-1", "goal"));

  manager().scheduleRemindMeNotifications();
  const auto all = pending();
  // Twenty new reminders and the goal request make 21; the old reminder is cleared by the
  // scheduling itself.
  ASSERT_EQ(all.size(), 21u);
  EXPECT_EQ(all[0].identifier, "goal-1");
  const auto first = DateExtension::dayTimeComponent(Clock::now().dateByAddingTimeInterval(300));
  EXPECT_EQ(all[1].trigger, first);
  for (size_t n = 1; n < all.size(); ++n) {
    EXPECT_EQ(all[n].identifier.rfind("remind-", 0), 0u);
    // Seven characters for "remind-" and 36 for a guid in its usual text form.
    EXPECT_EQ(all[n].identifier.size(), 7u + 36u);
    EXPECT_EQ(all[n].userInfo, Value(Value::Dictionary{{"type", "notify"}}));
    EXPECT_EQ(all[n].body, "What are you doing now?");
    EXPECT_FALSE(all[n].repeats);
  }

  manager().cancelRemindMeNotifications();
  ASSERT_EQ(pending().size(), 1u);
  EXPECT_EQ(pending()[0].identifier, "goal-1");
}

TEST_F(WidgetManagerTest, ReminderStepUnderAMinuteCountsAsThirty) {
  setGroup("notifySettings", reminders(true, 0, RemindMeTypeAlways));
  const auto dates = manager().notifyHours();
  ASSERT_EQ(dates.size(), 20u);
  // A step of 0 minutes is taken as 30, so the dates lie 1800 and 3600 seconds ahead instead of
  // all falling on the current moment.
  EXPECT_EQ(dates[0], Clock::now().dateByAddingTimeInterval(1800));
  EXPECT_EQ(dates[1], Clock::now().dateByAddingTimeInterval(3600));
}

TEST_F(WidgetManagerTest, RemindersThatDoNotApplyStillClearTheOldOnes) {
  struct Case {
    const char* name;
    bool enabled;
    int type;
    bool somethingRuns;
  };
  const Case cases[] = {{"only while running, nothing runs", true, RemindMeTypeWhileRunning, false},
                        {"only while idle, something runs", true, RemindMeTypeWhileIdle, true},
                        {"switched off", false, RemindMeTypeAlways, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the activity an earlier case left running, which would otherwise decide whether the
    // while-running and while-idle types apply.
    exec("DELETE FROM logs");
    if (c.somethingRuns) running(60);
    setGroup("notifySettings", reminders(c.enabled, 30, c.type));
    // An old reminder is planted in each case, so an empty list afterwards shows that clearing
    // happens even when there is nothing new to schedule.
    UserNotificationCenter::currentNotificationCenter().addNotificationRequest(
        foreign("remind-OLD", "notify"));
    EXPECT_TRUE(manager().notifyHours().empty());
    manager().scheduleRemindMeNotifications();
    EXPECT_TRUE(pending().empty());
  }
}

TEST_F(WidgetManagerTest, ReminderBodyNamesTheLatestStartedRunningType) {
  auto work = newType("Work");
  running(600);
  auto log = storedLog(work, {});
  // Work started 60 seconds ago and Read 600 seconds ago, both still running, so the body has to
  // name Work.
  exec("UPDATE logs SET state = 1, start_date = ? WHERE guid = ?",
       {Clock::now().dateByAddingTimeInterval(-60), log->guid});
  setGroup("notifySettings", reminders(true, 60, RemindMeTypeWhileRunning));
  manager().scheduleRemindMeNotifications();
  const auto all = pending();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all[0].body, "What are you doing now? Now running: Work");
  EXPECT_EQ(all[0].title, "Remind");
}

}  // namespace
