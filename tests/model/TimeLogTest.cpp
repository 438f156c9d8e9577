/*
 * Recorded activities are checked here together with their plans, intervals and categories: how
 * time is summed, when alerts fall due, how intervals are listed by day, what a copy keeps, and
 * how categories are found. A log keeps its computed duration until setDuration(-1) clears it, so
 * tests that change the intervals afterwards must clear it too. Alert dates, in contrast, follow
 * direct edits of the plan at the next call. Category look-ups and the theme question go through
 * shared ModelLookup hooks, which the base fixture removes after each test.
 */
#include <regex>
#include <set>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/GUID.h"
#include "Classes/Model/LogCategory.h"
#include "platform/foundation/Clock.h"
#include "tests/model/ModelTestSupport.h"

namespace {

class TimeLogTest : public ModelTest {};

// Fractions are dropped as the total grows, not once at the end. For the second log 0.6 gives 0,
// 1.6 brings the total to 1 and 80 - 20 brings it to 61; adding first and cutting last would give
// 62.
TEST_F(TimeLogTest, DurationTruncatesAtEachStepAndIsCached) {
  TimeLog log;
  log.timeIntervals = {interval(0, 0.6), interval(10, 10.6)};
  EXPECT_EQ(log.duration(), 0) << "two 0.6 s intervals add up to nothing";

  TimeLog other;
  other.timeIntervals = {interval(0, 0.6), interval(10, 11.6), interval(20, 80)};
  other.state = ActivityState::kRunning;
  other.startDate = Clock::now().dateByAddingTimeInterval(-500);  // the running part is not counted
  EXPECT_EQ(other.duration(), 61);
  // Changing the list directly goes unnoticed by the cached total.
  other.timeIntervals.push_back(interval(100, 200));
  EXPECT_EQ(other.duration(), 61) << "cached until a writer resets it";
  // -1 marks the total as unknown, so the next call sums again: 61 + 100 = 161. The 7 set below is
  // returned as given, without looking at the intervals.
  other.setDuration(-1);
  EXPECT_EQ(other.duration(), 161);
  other.setDuration(7);
  EXPECT_EQ(other.duration(), 7);
}

// The planned end is the start plus the planned duration less the time already recorded. Here that
// is 10:00 + 60 minutes = 11:00; alert setting 3 takes off 5 minutes, and repeat setting 2 puts
// the following alerts 10 minutes apart, the last at 13:25.
TEST_F(TimeLogTest, NotificationDatesForAPlannedDuration) {
  const Date ten = local(2026, 3, 2, 10);
  TimeLog log;
  log.state = ActivityState::kRunning;
  log.startDate = ten;
  log.plan->setPlanType(Plan::kTypeDuration);
  log.plan->plannedDuration = 3600;
  log.plan->alertTime = 3;
  log.plan->alertRepeatInterval = 2;
  log.plan->alertRepeatTimes = 6;  // "without end": 15 repetitions
  std::vector<Date> expected;
  // Minutes past 59 are meant: the calendar carries them into the hour, so i = 1 gives minute 65,
  // which is 11:05.
  for (int i = 0; i < 16; ++i) expected.push_back(local(2026, 3, 2, 10, 55 + 10 * i));
  EXPECT_EQ(log.notificationDates(), expected);

  // Recorded time shortens what is left: 20 minutes done, alert at 10:35.
  log.timeIntervals = {interval(0, 1200)};
  // The total has to be cleared because it may have been cached as zero before the interval was
  // added. With 1200 of 3600 seconds done, 40 minutes remain: 10:40 less 5 minutes is 10:35.
  log.setDuration(-1);
  EXPECT_EQ(log.notificationDates().front(), local(2026, 3, 2, 10, 35));
}

TEST_F(TimeLogTest, NotificationDatesFollowChangesOfPlanAndState) {
  const Date ten = local(2026, 3, 2, 10);
  TimeLog log;
  log.state = ActivityState::kRunning;
  log.startDate = ten;
  log.plan->setPlanType(Plan::kTypeDuration);
  log.plan->plannedDuration = 1800;
  // A new plan has alert setting 1 and no repetitions, which means a single alert at the planned
  // end itself.
  EXPECT_EQ(log.notificationDates(), std::vector<Date>{local(2026, 3, 2, 10, 30)});

  // No setter is called here, so dates kept from the previous call would go stale.
  log.plan->plannedDuration = 3600;  // edited in place
  EXPECT_EQ(log.notificationDates(), std::vector<Date>{local(2026, 3, 2, 11)});

  log.state = ActivityState::kPaused;  // a paused activity has no planned end
  log.startDate.reset();
  EXPECT_TRUE(log.notificationDates().empty());

  log.plan->setPlanType(Plan::kTypeFinish);
  EXPECT_TRUE(log.notificationDates().empty()) << "no finish time yet";
  // A fixed finish needs no start date, so alerts come back although the activity is still paused.
  log.plan->plannedFinish = local(2026, 3, 2, 18);
  log.plan->alertTime = 5;
  log.plan->alertRepeatInterval = 1;
  log.plan->alertRepeatTimes = 2;
  // Setting 5 is a lead of 15 minutes, repeat setting 1 is a step of 5 minutes, and two
  // repetitions follow the first alert, which makes three dates.
  EXPECT_EQ(log.notificationDates(),
            (std::vector<Date>{local(2026, 3, 2, 17, 45), local(2026, 3, 2, 17, 50),
                               local(2026, 3, 2, 17, 55)}));

  // 0 switches alerts off even with a finish time set, unlike 1, which alerts at the finish.
  log.plan->alertTime = 0;
  EXPECT_TRUE(log.notificationDates().empty());
  // A log without any plan is allowed and simply has no alerts.
  log.plan.reset();
  EXPECT_TRUE(log.notificationDates().empty());
}

// Settings 2 to 5 give leads of 1, 5, 10 and 15 minutes. A setting outside the list, such as 9,
// still alerts, with no lead.
TEST_F(TimeLogTest, LeadTimeByAlertSetting) {
  const Date finish = local(2026, 3, 2, 18);
  const std::pair<int32_t, double> leads[] = {{1, 0},   {2, 60},  {3, 300},
                                              {4, 600}, {5, 900}, {9, 0}};
  for (auto [alert, lead] : leads) {
    TimeLog log;
    log.plan->setPlanType(Plan::kTypeFinish);
    log.plan->plannedFinish = finish;
    log.plan->alertTime = alert;
    EXPECT_EQ(log.notificationDates(), std::vector<Date>{finish.dateByAddingTimeInterval(-lead)})
        << "alert " << alert;
  }
}

TEST_F(TimeLogTest, PlanTypeZeroClearsThePlan) {
  Plan plan;
  EXPECT_EQ(plan.alertTime, 1);
  plan.setPlanType(Plan::kTypeFinish);
  plan.plannedFinish = Date(100);
  plan.plannedDuration = 60;
  plan.alertTime = 4;
  plan.alertRepeatInterval = 2;
  plan.alertRepeatTimes = 3;
  plan.setPlanType(Plan::kTypeDuration);
  EXPECT_EQ(plan.alertTime, 4) << "types 1 and 2 change nothing else";
  // Copied before the plan is cleared, so the copy must show the values set above, including the
  // finish time that the duration type does not use.
  auto copy = plan.clone();
  EXPECT_EQ(copy->planType(), Plan::kTypeDuration);
  EXPECT_EQ(copy->plannedFinish, Date(100));
  EXPECT_EQ(copy->alertRepeatTimes, 3);
  // Clearing puts the alert setting back to 1, its starting value, and not to 0, which would mean
  // no alerts once a type is chosen again.
  plan.setPlanType(Plan::kTypeNone);
  EXPECT_EQ(plan.alertTime, 1);
  EXPECT_FALSE(plan.plannedFinish.has_value());
  EXPECT_EQ(plan.plannedDuration, 0u);
  EXPECT_EQ(plan.alertRepeatInterval, 0);
  EXPECT_EQ(plan.alertRepeatTimes, 0);
}

TEST_F(TimeLogTest, GroupingByDayAcrossMidnight) {
  setZone("Europe/Berlin");
  auto endsAtMidnight = interval(local(2026, 3, 1, 23, 30), local(2026, 3, 2));
  auto crossesMidnight = interval(local(2026, 3, 2, 22), local(2026, 3, 3, 1));
  auto morning = interval(local(2026, 3, 2, 10), local(2026, 3, 2, 11));
  // Input order does not matter: days come newest first, and inside a day the interval that starts
  // last comes first. An interval over midnight is not split; the same object is listed under both
  // days.
  auto days = TimeLog::groupedIntervalsByDay({morning, endsAtMidnight, crossesMidnight});
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days[0]->day, DateComponents::ymd(2026, 3, 3));
  EXPECT_EQ(days[0]->intervals, std::vector<Ref<TimeInterval>>{crossesMidnight});
  EXPECT_EQ(days[1]->day, DateComponents::ymd(2026, 3, 2));
  EXPECT_EQ(days[1]->intervals,
            (std::vector<Ref<TimeInterval>>{crossesMidnight, morning, endsAtMidnight}))
      << "an interval ending exactly at midnight is listed under the next day too";
  EXPECT_EQ(days[2]->day, DateComponents::ymd(2026, 3, 1));
  EXPECT_EQ(days[2]->intervals, std::vector<Ref<TimeInterval>>{endsAtMidnight});
  // Grouping leaves the tracked time of a day unset rather than zero.
  EXPECT_FALSE(days[0]->trackedTime.has_value());
}

// Day borders must be taken from the calendar. Midnight plus 24 hours is 01:00 on March 30, which
// would keep shortDayLate, ending at 00:30, off that day; on October 25 it is 23:00, which would
// push longDayLate into the 26th.
TEST_F(TimeLogTest, GroupingByDayAcrossTheDaylightSavingNightAndSeveralDays) {
  setZone("Europe/Berlin");
  auto dstNight = interval(local(2026, 3, 28, 23), local(2026, 3, 29, 4));
  auto threeDays = interval(local(2026, 10, 24, 20), local(2026, 10, 26, 1));
  // Late on the 23-hour day and on the 25-hour day: the day's own midnight decides.
  auto shortDayLate = interval(local(2026, 3, 29, 22), local(2026, 3, 30, 0, 30));
  auto shortDayEvening = interval(local(2026, 3, 29, 21), local(2026, 3, 29, 21, 30));
  auto longDayLate = interval(local(2026, 10, 25, 23, 30), local(2026, 10, 25, 23, 45));
  auto days = TimeLog::groupedIntervalsByDay(
      {dstNight, threeDays, shortDayLate, shortDayEvening, longDayLate});
  std::vector<DateComponents> keys;
  for (const auto& d : days) keys.push_back(d->day);
  EXPECT_EQ(keys, (std::vector<DateComponents>{
                      DateComponents::ymd(2026, 10, 26), DateComponents::ymd(2026, 10, 25),
                      DateComponents::ymd(2026, 10, 24), DateComponents::ymd(2026, 3, 30),
                      DateComponents::ymd(2026, 3, 29), DateComponents::ymd(2026, 3, 28)}));
  // Stops the test on a wrong count, because the lines below index into the list.
  ASSERT_EQ(days.size(), 6u);
  // The longer interval covers the whole of October 25 but began the evening before, so it comes
  // after the one starting at 23:30.
  EXPECT_EQ(days[1]->intervals, (std::vector<Ref<TimeInterval>>{longDayLate, threeDays}));
  EXPECT_EQ(days[3]->intervals, std::vector<Ref<TimeInterval>>{shortDayLate});
  EXPECT_EQ(days[4]->intervals,
            (std::vector<Ref<TimeInterval>>{shortDayLate, shortDayEvening, dstNight}));
}

TEST_F(TimeLogTest, CloneCopiesWhatTheRecordOwns) {
  auto log = std::make_shared<TimeLog>();
  log->guid = "G";
  log->comment = "note";
  log->setCategoryGuid("C");
  log->state = ActivityState::kRunning;
  log->startDate = Date(500);
  log->syncStatus = 1;
  log->revision = 7;
  log->updatedOn = 99;
  log->modifiedBy = "device";
  auto i = interval(Date(0), Date(100), "I", "G", "C");
  i->comment = "note";
  i->syncStatus = 1;
  i->deleted = true;
  log->timeIntervals = {i};
  log->plan->setPlanType(Plan::kTypeDuration);
  log->plan->plannedDuration = 60;
  log->setDuration(12345);  // a stale cache is not carried over

  // The copy takes the content of the record and leaves its bookkeeping behind: sync status,
  // revision, update time and modifying device are back at their defaults.
  auto copy = log->clone();
  EXPECT_NE(copy, log);
  EXPECT_EQ(copy->guid, "G");
  EXPECT_EQ(copy->comment, "note");
  EXPECT_EQ(copy->categoryGuid(), "C");
  EXPECT_EQ(copy->state, ActivityState::kRunning);
  EXPECT_EQ(copy->startDate, Date(500));
  EXPECT_EQ(copy->syncStatus, 0);
  EXPECT_EQ(copy->revision, 0u);
  EXPECT_EQ(copy->updatedOn, 0u);
  EXPECT_FALSE(copy->modifiedBy.has_value());
  // Summed again from the copied interval, 100 - 0.
  EXPECT_EQ(copy->duration(), 100);
  ASSERT_EQ(copy->timeIntervals.size(), 1u);
  const auto& ci = copy->timeIntervals[0];
  // The interval and its range are both new objects, so moving an end in the copy cannot change
  // the original.
  EXPECT_NE(ci, i);
  EXPECT_NE(ci->range, i->range);
  // Equality looks past the comment and the deleted mark, which the copy does not carry over.
  EXPECT_TRUE(ci->isEqual(*i));
  EXPECT_EQ(ci->logGuid, "G");
  EXPECT_FALSE(ci->comment.has_value());
  EXPECT_FALSE(ci->deleted);
  EXPECT_EQ(ci->syncStatus, 0);
  EXPECT_NE(copy->plan, log->plan);
  EXPECT_EQ(copy->plan->plannedDuration, 60u);
  // The two logs count as equal although their revision, sync status and cached totals differ. Do
  // not use isEqual to find out whether a record needs syncing.
  EXPECT_TRUE(copy->isEqual(*log));
}

TEST_F(TimeLogTest, TypeAndGroupCopies) {
  auto type = std::make_shared<LogCategory>();
  type->guid = "T";
  type->name = "Work";
  type->color = 0xABCDEF;
  type->imageGuid = "cat_3";
  type->order = 4;
  type->parentGuid = "P";
  type->archived = true;
  type->is_group = true;
  type->nestingLevel = 2;
  type->duration = 600;
  type->syncStatus = 1;
  type->updatedOn = 5;
  // Stored properties are copied. The group mark, nesting level, duration and sync fields start
  // afresh.
  auto copy = type->clone();
  EXPECT_EQ(copy->kind(), ModelKind::LogCategory);
  EXPECT_EQ(copy->guid, "T");
  EXPECT_EQ(copy->name, "Work");
  EXPECT_EQ(copy->color, 0xABCDEFu);
  EXPECT_EQ(copy->imageGuid, "cat_3");
  EXPECT_EQ(copy->order, 4u);
  EXPECT_EQ(copy->parentGuid, "P");
  EXPECT_TRUE(copy->archived);
  EXPECT_FALSE(copy->is_group);
  EXPECT_EQ(copy->nestingLevel, 0u);
  EXPECT_EQ(copy->duration, 0);
  EXPECT_EQ(copy->syncStatus, 0);
  EXPECT_EQ(copy->updatedOn, 0u);

  auto group = std::make_shared<CategoryGroup>();
  group->guid = "G";
  group->children = {type};
  Ref<LogCategory> groupCopy = group->clone();
  // The clone comes back as the base type, and static_cast checks nothing, so the kind must be
  // confirmed before the cast.
  ASSERT_EQ(groupCopy->kind(), ModelKind::CategoryGroup);
  auto& children = static_cast<CategoryGroup&>(*groupCopy).children;
  EXPECT_EQ(children, std::vector<Ref<LogCategory>>{type}) << "the same child objects";
  children.clear();
  EXPECT_EQ(group->children.size(), 1u) << "in a list of its own";
}

TEST_F(TimeLogTest, CategoryIsLookedUpOnceAndDroppedWhenTheTypeChanges) {
  std::vector<std::string> asked;
  std::set<std::string> known{"C", "D"};
  // The hook refers to locals of this test, so it must not be called once the test has ended. It
  // makes a new object on each call, which lets the pointer comparisons below prove that the
  // cached one was returned.
  ModelLookup::setCategoryByGuid([&](const std::string& guid) -> Ref<LogCategory> {
    asked.push_back(guid);
    if (!known.count(guid)) return nullptr;
    auto c = std::make_shared<LogCategory>();
    c->guid = guid;
    return c;
  });
  TimeLog log;
  EXPECT_FALSE(log.category()) << "no type, no look-up";
  EXPECT_TRUE(asked.empty());

  log.setCategoryGuid("C");
  auto first = log.category();
  ASSERT_TRUE(first);
  EXPECT_EQ(log.category(), first);
  log.setCategoryGuid("C");
  EXPECT_EQ(log.category(), first) << "the same GUID keeps the cached type";
  EXPECT_EQ(asked, std::vector<std::string>{"C"});

  log.setCategoryGuid("D");
  EXPECT_EQ(log.category()->guid, "D");

  // A null answer is not kept, so a category that turns up later can still be found, at the price
  // of one look-up per call until then.
  log.setCategoryGuid("X");
  EXPECT_FALSE(log.category());
  EXPECT_FALSE(log.category());
  EXPECT_EQ(asked, (std::vector<std::string>{"C", "D", "X", "X"})) << "a miss is asked again";

  // With no hook installed a look-up yields null instead of failing.
  ModelLookup::reset();
  TimeLog unwired;
  unwired.setCategoryGuid("C");
  EXPECT_FALSE(unwired.category());
}

TEST_F(TimeLogTest, GeneratedGuidsAreUpperCaseUuids) {
  const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string g = generateGUID();
    EXPECT_TRUE(std::regex_match(g, form)) << g;
    seen.insert(g);
  }
  // A repeated GUID would leave the set smaller than the number of rounds.
  EXPECT_EQ(seen.size(), 200u);

  // Only the plain letters a to z change; digits, hyphens and the accented letter pass through.
  EXPECT_EQ(upperCasedGUID("ab-Cd-09-é"), "AB-CD-09-é");
  EXPECT_FALSE(isPresentGUID(""));
  EXPECT_FALSE(isPresentGUID(std::nullopt));
  EXPECT_TRUE(isPresentGUID("A"));
}

TEST_F(TimeLogTest, PseudoTypes) {
  auto unlogged = LogCategory::unloggedCategory();
  EXPECT_EQ(unlogged->guid, "unlogged");
  EXPECT_EQ(unlogged->name, "Untracked time");
  EXPECT_EQ(unlogged->color, 0x808080u);
  EXPECT_NE(LogCategory::unloggedCategory(), unlogged) << "a new object on each call";
  // The theme is asked when the category is made, so a change of theme affects new objects only;
  // unlogged, made above, was built with the lighter grey.
  ModelLookup::setThemeIsBlackNew([] { return true; });
  EXPECT_EQ(LogCategory::unloggedCategory()->color, 0x666666u);

  auto other = LogCategory::otherCategory();
  EXPECT_EQ(other->guid, "other");
  EXPECT_EQ(other->name, "Other");
  EXPECT_EQ(other->color, 0u);
  EXPECT_EQ(other->kind(), ModelKind::LogCategory);
}

// Both end days count even though they are only partly covered, and the days run oldest first, the
// reverse of the grouping by day.
TEST_F(TimeLogTest, DaysOfARange) {
  auto days = TimeLog::daysForRange(*range(local(2026, 2, 27, 10), local(2026, 3, 2, 12)));
  EXPECT_EQ(days, (std::vector<DateComponents>{
                      DateComponents::ymd(2026, 2, 27), DateComponents::ymd(2026, 2, 28),
                      DateComponents::ymd(2026, 3, 1), DateComponents::ymd(2026, 3, 2)}));
}

}  // namespace
