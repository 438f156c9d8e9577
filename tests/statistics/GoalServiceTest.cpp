// Goals: validation, saving and order, the progress of running activities and the history.
#include "Classes/Model/WeekInterval.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/GoalService.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

// Builds a goal that is not yet saved and has no GUID. The name is optional so that a test can
// leave it unset.
Ref<Goal> goalOf(std::vector<std::string> types, int32_t kind, int64_t duration,
                 std::optional<std::string> name = "Goal") {
  auto g = std::make_shared<Goal>();
  g->name = std::move(name);
  g->categories = std::move(types);
  g->goalDurationType = kind;
  g->duration = duration;
  g->alertSoundFile = "";
  return g;
}

// Now is pinned at Monday 2 March 2026, 09:00 UTC.
Date now() { return Clock::now(); }
// Counts back from the pinned clock: with now at 09:00, ago(9 * 3600) is midnight and a larger
// argument means an earlier time.
Date ago(double seconds) { return now().dateByAddingTimeInterval(-seconds); }

}  // namespace

// Adds a counter of goal notifications to the base fixture, so tests can check which calls
// announce a change and which stay silent.
class GoalServiceTest : public StatisticsTest {
 protected:
  void SetUp() override {
    StatisticsTest::SetUp();
    token = NotificationCenter::defaultCenter().addObserver(
        kGoalUpdatedNotification, [this](const Notification&) { ++posts; });
  }
  void TearDown() override {
    // The observer captures this. Left registered, it would be called on a destroyed fixture by a
    // post from a later test.
    NotificationCenter::defaultCenter().removeObserver(token);
    StatisticsTest::TearDown();
  }
  GoalService& goals = GoalService::sharedInstance();
  NotificationCenter::Token token;
  // Read directly after a call, so the tests depend on the post having been delivered by the time
  // that call returns.
  int posts = 0;
};

// The first row lacks both name and types and still expects the name message, which fixes the
// order of the two checks.
TEST_F(GoalServiceTest, ValidationRefusesWithCode101NameFirst) {
  struct Case {
    std::optional<std::string> name;
    std::vector<std::string> types;
    const char* reason;
  } cases[] = {
      {std::nullopt, {}, "Goal name cannot be empty"},
      {"", {"x"}, "Goal name cannot be empty"},
      {"Work", {}, "At least one activity type must be selected"},
  };
  for (const auto& c : cases) {
    Error error;
    EXPECT_FALSE(goals.saveOrUpdate(goalOf(c.types, Goal::kPerDay, 60, c.name), &error));
    EXPECT_EQ(error.domain, "GoalErrorDomain");
    EXPECT_EQ(error.code, 101);
    EXPECT_EQ(error.description, "Save error");
    EXPECT_EQ(error.failureReason, c.reason);
  }
  // A refused goal is neither stored nor announced.
  EXPECT_TRUE(goals.goals().empty());
  EXPECT_EQ(posts, 0);
  // A name of blanks only is accepted.
  EXPECT_TRUE(goals.saveOrUpdate(goalOf({"x"}, Goal::kPerDay, 60, "  "), nullptr));
}

TEST_F(GoalServiceTest, SaveUpdateOrderRemove) {
  const std::string A = type("A");
  auto a = goalOf({A}, Goal::kPerDay, 3600, "A");
  ASSERT_TRUE(goals.saveOrUpdate(a, nullptr));
  // Saving writes the new GUID into the object passed in, so the same object can be saved again.
  ASSERT_TRUE(a->hasGuid());
  const std::string guid = *a->guid;
  EXPECT_EQ(posts, 1);
  // The object now carries a GUID, so the second save replaces the stored goal: the list stays at
  // one entry and the GUID does not change.
  a->duration = 7200;
  ASSERT_TRUE(goals.saveOrUpdate(a, nullptr));
  EXPECT_EQ(*a->guid, guid);
  ASSERT_EQ(goals.goals().size(), 1u);
  EXPECT_EQ(goals.findById(guid)->duration, 7200);
  // Without its first character the GUID must find nothing; a partial match is not enough.
  EXPECT_EQ(goals.findById(guid.substr(1)), nullptr);

  auto b = goalOf({A}, Goal::kPerWeek, 60, "B"), c = goalOf({A}, Goal::kPerMonth, 60, "C");
  ASSERT_TRUE(goals.saveOrUpdate(b, nullptr));
  ASSERT_TRUE(goals.saveOrUpdate(c, nullptr));
  // The saves above have posted, so the counter restarts to show that reordering posts nothing.
  posts = 0;
  // Orders are numbered from 1 by position in the list: B gets 1, A gets 2 and C gets 3.
  EXPECT_TRUE(goals.updateOrders({b, a, c}));
  EXPECT_EQ(posts, 0);
  auto list = goals.goals();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(*list[0]->name, "B");
  EXPECT_EQ(list[0]->order, 1u);
  EXPECT_EQ(*list[1]->name, "A");
  EXPECT_EQ(list[2]->order, 3u);

  // After the reordering, list[1] is goal A, the object that the stale save below tries again.
  EXPECT_TRUE(goals.remove(list[1], nullptr));
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(goals.goals().size(), 2u);
  // A removed goal is not brought back by a later save of a stale copy.
  Error error;
  // The copy still has its GUID, but no stored goal matches it, so the save fails instead of
  // adding a new one.
  EXPECT_FALSE(goals.saveOrUpdate(a, &error));
  EXPECT_EQ(goals.goals().size(), 2u);
  EXPECT_EQ(posts, 1);
}

TEST_F(GoalServiceTest, DayGoalCountsClosedTimeAndRunningStart) {
  const std::string A = type("A"), B = type("B");
  // Runs from 06:00 to 06:30: the end is 1800 s later, hence a smaller distance from now.
  activity(A, {{ago(3 * 3600), ago(3 * 3600 - 1800)}});  // 30 minutes today
  activity(B, {{ago(2 * 3600), ago(3600)}});             // other type
  auto g = goalOf({A}, Goal::kPerDay, 7200);
  ASSERT_TRUE(goals.saveOrUpdate(g, nullptr));
  running(A, ago(600));

  // 7200 - 1800 = 5400 s are left. The 600 s of the running activity are not subtracted; startDate
  // is handed out so that a caller can add the running part itself.
  auto t = goals.goalTimeForGoal(g);
  EXPECT_EQ(t.leftTime, 5400);
  EXPECT_EQ(t.spentTime, 1800);
  EXPECT_EQ(t.startDate, ago(600));

  auto times = goals.goalTimesForCurrentActivities();
  ASSERT_EQ(times.size(), 1u);
  EXPECT_EQ(times[0].leftTime, 5400);
  EXPECT_EQ(times[0].startDate, ago(600));
  // Entries of this list report 0 here although goalTimeForGoal gives 1800 for the same goal.
  EXPECT_EQ(times[0].spentTime, 0);
}

TEST_F(GoalServiceTest, EarliestRunningStartButNeverBeforeThePeriod) {
  const std::string A = type("A"), B = type("B");
  auto g = goalOf({A, B}, Goal::kPerDay, 7200);
  ASSERT_TRUE(goals.saveOrUpdate(g, nullptr));
  running(A, ago(600));
  running(B, ago(1200));
  // Of the two running starts, 08:50 and 08:40, the earlier one wins.
  EXPECT_EQ(goals.goalTimeForGoal(g).startDate, ago(1200));
  // Two running types that serve the same day goal share one entry.
  ASSERT_EQ(goals.goalTimesForCurrentActivities().size(), 1u);
  EXPECT_EQ(goals.goalTimesForCurrentActivities()[0].startDate, ago(1200));

  // Running since 23:00 yesterday: today's part starts at midnight.
  running(B, ago(10 * 3600));
  // Ten hours before 09:00 lies in the previous day, so both calls must move the start up to this
  // midnight.
  const Date midnight = at(2026, 3, 2);
  EXPECT_EQ(goals.goalTimeForGoal(g).startDate, midnight);
  EXPECT_EQ(goals.goalTimesForCurrentActivities()[0].startDate, midnight);
}

TEST_F(GoalServiceTest, PerActivityAndPerIntervalGoals) {
  const std::string A = type("A");
  auto perActivity = goalOf({A}, Goal::kPerActivity, 3600);
  auto perInterval = goalOf({A}, Goal::kPerInterval, 1800);
  ASSERT_TRUE(goals.saveOrUpdate(perActivity, nullptr));
  ASSERT_TRUE(goals.saveOrUpdate(perInterval, nullptr));
  // The first activity has 1000 s closed plus an open interval; the second, of the same type, has
  // just an open one.
  running(A, ago(300), {{ago(5000), ago(4000)}});  // 1000 s closed
  running(A, ago(100));

  auto times = goals.goalTimesForCurrentActivities();
  // Unlike a day goal, these kinds give one entry for each running activity: 2 goals * 2
  // activities.
  ASSERT_EQ(times.size(), 4u);  // two per goal
  std::vector<int64_t> left;
  for (const auto& t : times)
    if (t.goal == goals.findById(*perActivity->guid)) left.push_back(t.leftTime);
  // Sorted so that the check does not depend on the order of the entries. The values are 3600 -
  // 1000 = 2600 and 3600 - 0 = 3600.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<int64_t>{2600, 3600}));
  for (const auto& t : times) {
    if (t.goal->goalDurationType == Goal::kPerInterval) {
      // An interval goal starts afresh with each interval, so the 1000 s closed earlier leave the
      // full 1800.
      EXPECT_EQ(t.leftTime, 1800);
    }
  }

  auto interval = goals.goalTimeForGoal(perInterval);
  // Asked for the goal alone, the left time is 0, not 1800 as in the list, and the start is the
  // earlier of the two running ones.
  EXPECT_EQ(interval.leftTime, 0);
  EXPECT_EQ(interval.startDate, ago(300));
}

TEST_F(GoalServiceTest, GroupsAndDeletedTypes) {
  // A lies inside the group and B outside, so B's 3600 s today must not reach the goal.
  const std::string G = group("G"), A = type("A", G), B = type("B");
  activity(A, {{ago(3600), ago(1800)}});
  activity(B, {{ago(7200), ago(3600)}});
  activity(A, {{ago(8 * 86400), ago(8 * 86400 - 900)}});
  auto g = goalOf({G}, Goal::kPerDay, 3600);
  ASSERT_TRUE(goals.saveOrUpdate(g, nullptr));
  running(A, ago(60));
  // The group's types count; a running type of the group does not serve it.
  EXPECT_EQ(goals.goalTimeForGoal(g).spentTime, 1800);
  // There is no start date although A is running, because the goal names G and not A itself. A
  // caller has to expect the missing value.
  EXPECT_FALSE(goals.goalTimeForGoal(g).startDate.has_value());
  EXPECT_TRUE(goals.goalTimesForCurrentActivities().empty());
  // The history counts the group's types like the current period.
  auto history = goals.goalStatisticsForGoal(g);
  ASSERT_EQ(history.size(), 10u);
  // The ten days before today come oldest first, so yesterday is index 9 and eight days ago is 10
  // - 8 = 2.
  EXPECT_EQ(history[2].duration, 900);  // eight days ago

  // A goal whose types are all gone counts nothing, not every type.
  auto gone = goalOf({"0A0A0A0A-DEAD-BEEF-0000-000000000000"}, Goal::kPerDay, 3600);
  ASSERT_TRUE(goals.saveOrUpdate(gone, nullptr));
  EXPECT_EQ(goals.goalTimeForGoal(gone).spentTime, 0);
  // Nothing is counted, so the whole 3600 s remain.
  EXPECT_EQ(goals.goalTimeForGoal(gone).leftTime, 3600);
  for (const auto& item : goals.goalStatisticsForGoal(gone)) EXPECT_EQ(item.duration, 0);
}

TEST_F(GoalServiceTest, HistoryOfPeriodsAndIntervals) {
  // Comes before the dates below, since at() builds them in the current zone.
  setZone("Europe/Berlin");
  Clock::pin(at(2026, 3, 4, 12));  // a Wednesday
  const std::string A = type("A");
  activity(A, {{at(2026, 2, 24, 9), at(2026, 2, 24, 10)}});   // last week
  activity(A, {{at(2026, 3, 3, 9), at(2026, 3, 3, 9, 30)}});  // this week: not in the history
  auto week = goalOf({A}, Goal::kPerWeek, 3600);
  // The goal was never saved; the history is worked out from the object passed in.
  auto history = goals.goalStatisticsForGoal(week);
  ASSERT_EQ(history.size(), 10u);
  // Taken from WeekInterval so that the test holds whichever weekday starts the week.
  const Date thisWeek = WeekInterval::calculateFirstDayOfWeek(Clock::now());
  // Periods end one second before the next begins, and the current week is left out.
  EXPECT_EQ(*history.back().interval->dateRange()->toDate(), thisWeek.dateByAddingTimeInterval(-1));
  EXPECT_EQ(history.back().duration, 3600);
  // Ten weeks of seven days. Stepping by calendar days keeps local midnight, which a fixed number
  // of seconds might not.
  EXPECT_EQ(*history.front().interval->dateRange()->fromDate(),
            DateExtension::dateByAddingDays(thisWeek, -70));
  // Written as i + 1 < size() because size() - 1 would wrap around for an empty list.
  for (size_t i = 0; i + 1 < history.size(); ++i) EXPECT_EQ(history[i].duration, 0);

  // These two are added last but lie before the interval of 3 March; the history below is ordered
  // by date, not by creation.
  activity(A, {{at(2026, 3, 1, 9), at(2026, 3, 1, 9, 1)}});
  activity(A, {{at(2026, 3, 2, 9), at(2026, 3, 2, 9, 2)}});
  auto perInterval = goalOf({A}, Goal::kPerInterval, 60);
  auto items = goals.goalStatisticsForGoal(perInterval);
  ASSERT_EQ(items.size(), 10u);
  // Four intervals exist, so the six missing entries are filled in at the front with zero.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(items[i].duration, 0);
  EXPECT_EQ(items[6].duration, 3600);
  EXPECT_EQ(items[7].duration, 60);
  EXPECT_EQ(items[8].duration, 120);
  // This interval belongs to the current week. It counts here, whereas the weekly history leaves
  // it out.
  EXPECT_EQ(items[9].duration, 1800);
  // Entries of an interval goal have no period, so callers must check the pointer before using it.
  EXPECT_EQ(items[9].interval, nullptr);
  EXPECT_TRUE(goals.goalStatisticsForGoal(goalOf({}, Goal::kPerActivity, 60)).empty());
}

TEST_F(GoalServiceTest, Texts) {
  auto g = goalOf({"x"}, Goal::kPerWeek, 5400);
  // The goal's text takes its duration from the shared formatter, so the format is fixed first:
  // 5400 s gives 1h 30m.
  FormatterService::sharedInstance().setDurationFormat(1);
  EXPECT_EQ(g->durationString(), "1h 30m per week");
  g->goalDurationType = 9;
  // An unknown kind empties the whole text, including the duration.
  EXPECT_EQ(g->durationString(), "");
  EXPECT_EQ(g->goalTypeString(), "Limit duration");
  g->goalType = Goal::kReachDuration;
  EXPECT_EQ(g->goalTypeString(), "Reach duration");
  // With the alert off the sound file does not matter; it is looked at once the alert is on.
  EXPECT_EQ(g->alertString(), "None");
  g->alert = true;
  EXPECT_EQ(g->alertString(), "No sound");
  g->alertSoundFile = "alarm2.aiff";
  EXPECT_EQ(g->alertString(), "Din");
  g->alertSoundFile = "custom.caf";
  // A file name outside the known sounds reads the same as having no sound.
  EXPECT_EQ(g->alertString(), "No sound");
}
