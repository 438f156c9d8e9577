// The history list: days of a period with intervals across midnight, per-day and period totals,
// the list by type, stepping through periods and choosing their kind, and the search.
#include <memory>

#include "Classes/Model/DayInterval.h"
#include "Classes/Model/MonthInterval.h"
#include "Classes/Model/WeekInterval.h"
#include "Classes/Model/YearInterval.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/UI/Logs/GroupedLogsViewCell.h"
#include "Classes/UI/Logs/HistoryViewController.h"
#include "Classes/UI/Logs/LogViewCell.h"
#include "Classes/UI/Logs/SelectIntervalTypeViewCell.h"
#include "Classes/UI/Logs/SelectIntervalViewCell.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/Label.h"
#include "tests/history/HistoryTestSupport.h"

using namespace ui;

namespace {

std::string labelTexts(const View& view) {
  std::string all;
  for (const auto& sub : view.subviews()) {
    if (auto label = std::dynamic_pointer_cast<Label>(sub)) all += label->text + "|";
  }
  return all;
}

class HistoryListTest : public HistoryTest {
 protected:
  std::string work;
  Ref<TimeLog> night, morning;
  void SetUp() override {
    HistoryTest::SetUp();
    work = type("Work");
    // Thursday 23:00 to Friday 01:00, and Friday 10:00 to 10:30.
    night = activity(work, {{at(2026, 2, 26, 23), at(2026, 2, 27, 1)}});
    morning = activity(work, {{at(2026, 2, 27, 10), at(2026, 2, 27, 10, 30)}});
  }
  static std::string fmt(int64_t seconds) {
    return FormatterService::sharedInstance().formatDuration(seconds);
  }
};

TEST_F(HistoryListTest, WeekListsAMidnightIntervalUnderBothDaysWithEachDaysTrackedTime) {
  auto screen = show(std::make_shared<HistoryViewController>());
  screen->currInterval = std::make_shared<WeekInterval>(at(2026, 2, 26, 12));
  screen->updateData();

  ASSERT_TRUE(screen->dateIntervalsGroupedByDay);
  const auto& days = *screen->dateIntervalsGroupedByDay;
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0]->day, DateComponents::ymd(2026, 2, 27));
  EXPECT_EQ(days[0]->intervals.size(), 2u);
  EXPECT_EQ(days[0]->trackedTime, fmt(3600 + 1800));  // only the hour after midnight counts
  EXPECT_EQ(days[1]->day, DateComponents::ymd(2026, 2, 26));
  EXPECT_EQ(days[1]->trackedTime, fmt(3600));

  TableView& table = *screen->tableView;
  ASSERT_EQ(table.numberOfSections(), 3);
  FormatterService& f = FormatterService::sharedInstance();
  const Date from = at(2026, 2, 26, 23), to = at(2026, 2, 27, 1);
  // Under Friday the row names Thursday's date; under Thursday it names Friday's.
  auto friday = std::dynamic_pointer_cast<LogViewCell>(table.cellForRowAtIndexPath({1, 1}));
  ASSERT_NE(friday, nullptr);
  EXPECT_EQ(friday->lblDate->text, f.formatDate(at(2026, 2, 26, 0)) + ", " + f.formatTime(from) +
                                       " - " + f.formatTime(to));
  EXPECT_EQ(friday->lblDuration->text, fmt(7200));
  EXPECT_EQ(friday->lblName->text, "Work");
  auto thursday = std::dynamic_pointer_cast<LogViewCell>(table.cellForRowAtIndexPath({2, 0}));
  ASSERT_NE(thursday, nullptr);
  EXPECT_EQ(thursday->lblDate->text, f.formatTime(from) + " - " + f.formatDate(at(2026, 2, 27, 0)) +
                                         ", " + f.formatTime(to));
  EXPECT_EQ(thursday->lblDuration->text, fmt(7200));
  // A day in between names both dates.
  auto long_ = std::make_shared<TimeInterval>();
  long_->range = DateRange::dateRangeFrom(at(2026, 2, 25, 23), at(2026, 2, 27, 1));
  EXPECT_EQ(
      LogViewCell::getStringRepresentationForInterval(*long_, DateComponents::ymd(2026, 2, 26)),
      f.formatDate(at(2026, 2, 25, 0)) + ", " + f.formatTime(at(2026, 2, 25, 23)) + " - " +
          f.formatDate(at(2026, 2, 27, 0)) + ", " + f.formatTime(to));

  // Day headers carry the day's tracked time; the period header the whole logged time.
  EXPECT_NE(labelTexts(*table.headerView(1)).find(fmt(3600 + 1800)), std::string::npos);
  auto header =
      std::dynamic_pointer_cast<SelectIntervalViewCell>(table.cellForRowAtIndexPath({0, 0}));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->lblInterval->text, screen->currInterval->title());
  EXPECT_FALSE(header->lblTotalTime->hidden);
  EXPECT_NE(header->lblTotalTime->text.find(fmt(7200 + 1800)), std::string::npos);

  // A week hands the calendar all seven days, empty ones included.
  ASSERT_TRUE(screen->calendarIntervalsGroupedByDay);
  EXPECT_EQ(screen->calendarIntervalsGroupedByDay->size(), 7u);
}

TEST_F(HistoryListTest, DayListsItsOwnDayOnlyAndTheListByTypeCountsWholeIntervals) {
  auto screen = show(std::make_shared<HistoryViewController>());
  screen->currInterval = std::make_shared<DayInterval>(at(2026, 2, 27, 12));
  screen->updateData();
  ASSERT_EQ(screen->dateIntervalsGroupedByDay->size(), 1u);
  EXPECT_EQ(screen->dateIntervalsGroupedByDay->front()->intervals.size(), 2u);
  EXPECT_EQ(screen->logsStatistics->loggedDuration, 3600u + 1800u);

  auto u = user();
  u->historyViewType = HistoryViewTypeByType;
  saveUser(u);
  NotificationCenter::defaultCenter().post(kGlobalSettingsChangedNotification);
  ASSERT_TRUE(screen->activityTypeStatistics);
  ASSERT_EQ(screen->activityTypeStatistics->size(), 1u);
  const TotalCategoryStatistics& totals = screen->activityTypeStatistics->front()->activityType;
  EXPECT_EQ(totals.categoryGuid, work);
  EXPECT_EQ(totals.duration, 7200u + 1800u);  // whole intervals, not cut to the day
  EXPECT_EQ(totals.numberOfActivities, 2u);
  EXPECT_EQ(totals.numberOfIntervals, 2u);
  auto row = std::dynamic_pointer_cast<GroupedLogsViewCell>(
      screen->tableView->cellForRowAtIndexPath({1, 0}));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->lblDuration->text, fmt(9000));
  EXPECT_EQ(row->accessoryType, TableViewCellAccessoryType::DisclosureIndicator);
  // No swipe-delete in the list by type.
  EXPECT_FALSE(screen->tableView->swipeToDelete({1, 0}));
  EXPECT_NE(LogService::sharedInstance().logByGUID(*night->guid), nullptr);

  // An empty period shows the empty-list row.
  screen->onNextInterval();
  EXPECT_EQ(screen->tableView->numberOfSections(), 2);
  EXPECT_EQ(screen->tableView->cellForRowAtIndexPath({1, 0})->kind(), "EmptyDataSetCell");
}

TEST_F(HistoryListTest, StepsThroughPeriodsAndChoosesKinds) {
  const Date now = Date::now();
  auto screen = show(std::make_shared<HistoryViewController>());
  ASSERT_NE(dynamic_cast<DayInterval*>(screen->currInterval.get()), nullptr);
  EXPECT_EQ(screen->currInterval->title(), DayInterval(now).title());
  EXPECT_EQ(screen->segmentedControl->numberOfSegments(), 3u);

  screen->onPrevInterval();
  EXPECT_EQ(screen->currInterval->title(),
            DayInterval(DateExtension::dateByAddingDays(now, -1)).title());
  EXPECT_TRUE(screen->intervalChanged);
  EXPECT_EQ(screen->prevDayInterval, *screen->currInterval->dateRange()->fromDate());
  screen->onNextInterval();
  screen->onNextInterval();
  EXPECT_EQ(screen->currInterval->title(),
            DayInterval(DateExtension::dateByAddingDays(now, 1)).title());

  // Week of the remembered date; two weeks back, Day opens the middle of the week shown.
  screen->setupCurrentInterval(IntervalTypeSegmentWeek);
  EXPECT_EQ(user()->historyIntervalType, HistoryIntervalTypeWeek);
  screen->onPrevInterval();
  screen->onPrevInterval();
  const Ref<DateRange> week = screen->currInterval->dateRange();
  screen->setupCurrentInterval(IntervalTypeSegmentDay);
  const Date middle = week->fromDate()->dateByAddingTimeInterval(
      (week->toDate()->timeIntervalSinceDate(*week->fromDate()) - 1) / 2);
  EXPECT_EQ(screen->currInterval->title(), DayInterval(middle).title());
  EXPECT_EQ(user()->historyIntervalType, HistoryIntervalTypeDay);

  // A month back, Week opens the week of that month's first day (the remembered start).
  screen->setupCurrentInterval(IntervalTypeSegmentMonth);
  screen->setupSegmentedControl();
  EXPECT_EQ(screen->segmentedControl->numberOfSegments(), 2u);  // no calendar for months
  screen->onPrevInterval();
  const Date monthStart = *screen->currInterval->dateRange()->fromDate();
  screen->setupCurrentInterval(IntervalTypeSegmentWeek);
  EXPECT_EQ(*screen->currInterval->dateRange()->fromDate(),
            *WeekInterval(monthStart).dateRange()->fromDate());

  // The chooser selects Day for Today; choosing runs the update a moment later.
  screen->onShowIntervalTypes();
  auto chooser = std::dynamic_pointer_cast<SelectIntervalTypeViewCell>(
      screen->tableView->cellForRowAtIndexPath({0, 1}));
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(chooser->intervalTypesControl->select(IntervalTypeSegmentToday));
  EXPECT_FALSE(screen->showIntervalTypes);
  EXPECT_EQ(screen->currInterval->title(), DayInterval(now).title());
  Clock::advance(0.5);
  RunLoop::main().runUntilIdle();
  screen->onShowIntervalTypes();
  chooser = std::dynamic_pointer_cast<SelectIntervalTypeViewCell>(
      screen->tableView->cellForRowAtIndexPath({0, 1}));
  EXPECT_EQ(chooser->intervalTypesControl->selectedSegmentIndex, IntervalTypeSegmentDay);
}

TEST_F(HistoryListTest, SearchTakesThePercentSignLiterallyAndOffersNoDelete) {
  activity(work, {{at(2026, 2, 20, 9), at(2026, 2, 20, 10)}}, std::string("done 100% of it"));
  activity(work, {{at(2026, 2, 21, 9), at(2026, 2, 21, 10)}}, std::string("done 1000 of it"));
  auto screen = show(std::make_shared<HistoryViewController>());
  screen->onSearch();
  EXPECT_TRUE(screen->search);
  EXPECT_EQ(screen->navigationItem().titleView, nullptr);
  ASSERT_NE(screen->searchBar, nullptr);
  screen->searchBar->replaceText("0%");
  screen->searchBar->pressReturn();
  ASSERT_TRUE(screen->searchDateIntervalsGroupedByDay);
  ASSERT_EQ(screen->searchDateIntervalsGroupedByDay->size(), 1u);
  EXPECT_EQ(screen->searchDateIntervalsGroupedByDay->front()->day,
            DateComponents::ymd(2026, 2, 20));
  EXPECT_EQ(screen->tableView->numberOfSections(), 1);  // no period section
  EXPECT_FALSE(screen->tableView->swipeToDelete({0, 0}));

  screen->onCancel();
  EXPECT_FALSE(screen->search);
  EXPECT_FALSE(screen->searchDateIntervalsGroupedByDay);
  EXPECT_EQ(screen->navigationItem().titleView, screen->segmentedControl);
}

// Data that begins on a year's first second belongs to that year, its January, its week and its
// day, in any zone; the period before holds nothing of it. The interval runs into the next day, so
// the day's list holds it only by its start.
TEST_F(HistoryTest, AnIntervalFromAYearsFirstSecondIsListedInEveryPeriodThatHoldsIt) {
  for (const char* zone : {"UTC", "America/New_York", "Asia/Tokyo"}) {
    SCOPED_TRACE(zone);
    setZone(zone);
    auto screen = show(std::make_shared<HistoryViewController>());
    const Date newYear = at(2026, 1, 1, 0);
    const Ref<TimeLog> stored = activity(type("Read"), {{newYear, at(2026, 1, 2, 1)}});
    struct Case {
      const char* name;
      Ref<Interval> period;
      uint64_t logged;
      size_t days;  // days listed, the first of them 1 January
    };
    const Case cases[] = {
        {"year", std::make_shared<YearInterval>(newYear), 25 * 3600, 2},
        {"month", std::make_shared<MonthInterval>(newYear), 25 * 3600, 2},
        {"week", std::make_shared<WeekInterval>(newYear), 25 * 3600, 2},
        {"day", std::make_shared<DayInterval>(newYear), 24 * 3600, 1},
        {"year before", std::make_shared<YearInterval>(newYear)->prev(), 0, 0},
        {"day before", std::make_shared<DayInterval>(newYear)->prev(), 0, 0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      screen->currInterval = c.period;
      screen->updateData();
      EXPECT_EQ(screen->logsStatistics->loggedDuration, c.logged);
      ASSERT_TRUE(screen->dateIntervalsGroupedByDay);
      ASSERT_EQ(screen->dateIntervalsGroupedByDay->size(), c.days);
      if (c.days) {
        EXPECT_EQ(screen->dateIntervalsGroupedByDay->back()->day, DateComponents::ymd(2026, 1, 1));
      }
    }
    ASSERT_TRUE(dao->removeLogSilently(stored));  // the next zone's periods start elsewhere
    LogService::sharedInstance().cleanCache();
  }
}

TEST_F(HistoryTest, PeriodShareIsOfTheElapsedPartAndNeverInfinite) {
  struct Case {
    Date now;
    const char* share;
  };
  MonthInterval march(Date::now());
  const Date start = *march.dateRange()->fromDate();
  const Case cases[] = {
      {start.dateByAddingTimeInterval(15 * 86400), "(3.3%)"},  // 15 days elapsed
      {start.dateByAddingTimeInterval(40 * 86400), "(1.6%)"},  // after the 31-day month
      {start.dateByAddingTimeInterval(0.5), "(1.6%)"},         // first second: the whole month
  };
  for (const Case& c : cases) {
    Clock::pin(c.now);
    const std::string text = SelectIntervalViewCell::totalTimeText(march, 12 * 3600);
    EXPECT_NE(text.find(c.share), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos);
  }
}

}  // namespace
