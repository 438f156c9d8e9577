// Bulk delete: the screen's defaults, whole days from the range editor, the count asked for,
// exactly the time in range removed (activities left empty go, outside parts stay, the running
// part stays), one notification whatever was removed, and list rules that select nothing.
#include "Classes/Model/ActivityState.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/UI/Common/ActionViewCell.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Logs/BulkDeleteController.h"
#include "Classes/UI/Logs/EditIntervalViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/ProgressOverlay.h"
#include "tests/histmodes/HistModesTestSupport.h"

namespace {

// Runs the delete through the screen itself, alert included, and counts the notifications that
// each run posts.
class BulkDeleteTest : public HistModesTest {
 protected:
  std::string work, rest;
  int posted = 0;
  void SetUp() override {
    HistModesTest::SetUp();
    work = colouredType("Work", 0x3366CC);
    rest = colouredType("Rest", 0x66CC33);
    // Counts posts from here on. The block captures the fixture, which is also the key for
    // removing it.
    NotificationCenter::defaultCenter().addObserver(kLogAddedNotification, this,
                                                    [this](const Notification&) { ++posted; });
  }
  void TearDown() override {
    // Before the base class takes things down, so that nothing posted on the way reaches this
    // fixture.
    NotificationCenter::defaultCenter().removeObserver(this);
    HistModesTest::TearDown();
  }

  // Row 0 shows the range, row 1 the types. The text is empty when the cell is of another kind,
  // which makes the caller's comparison fail.
  std::string detail(const Ref<BulkDeleteController>& screen, int row) {
    auto cell = std::dynamic_pointer_cast<DefaultViewCell>(
        screen->tableView->cellForRowAtIndexPath({0, row}));
    return cell ? cell->detailLabel->text : "";
  }

  // Taps "Bulk Delete", reads the count asked for and confirms; waits for the outcome.
  std::string confirmDelete(const Ref<BulkDeleteController>& screen) {
    // Taken before the tap, so that the wait below is for a new post and not satisfied by an
    // earlier run.
    const int before = posted;
    EXPECT_TRUE(screen->tableView->tapRow({1, 0}));
    Ref<ui::AlertController> alert = presentedAlert();
    // When no alert comes up, the empty text fails the caller's comparison at once, without
    // waiting for a post.
    if (!alert) return "";
    const std::string message = alert->message.value_or("");
    EXPECT_EQ(alert->alertTitle, "Delete");
    EXPECT_TRUE(alert->answer("Delete"));
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return posted > before; }, 20));
    // Lets work still queued after the post finish, so that callers see the final status and data.
    RunLoop::main().runUntilIdle();
    return message;
  }

  // Days of February 2026, both included: the range ends in the last second of toDay. It is set
  // directly, past the range editor, so the table has to be reloaded.
  Ref<BulkDeleteController> openFor(long fromDay, long toDay) {
    auto screen = show(std::make_shared<BulkDeleteController>());
    screen->reportDateRange = DateRange::dateRangeFrom(
        at(2026, 2, fromDay, 0), DateExtension::dayFinish(at(2026, 2, toDay, 0)));
    screen->tableView->reloadData();
    return screen;
  }
};

TEST_F(BulkDeleteTest, OpensOnTodayForAllTypesAndTheRangeEditorStoresWholeDays) {
  auto screen = show(std::make_shared<BulkDeleteController>());
  const std::string today = FormatterService::sharedInstance().formatDate(Date::now());
  EXPECT_EQ(detail(screen, 0), today + " - " + today);
  EXPECT_EQ(detail(screen, 1), "All");
  EXPECT_EQ(screen->reportDateRange->fromDate(), DateExtension::dayStart(Date::now()));
  EXPECT_EQ(screen->reportDateRange->toDate(), DateExtension::dayFinish(Date::now()));
  auto action =
      std::dynamic_pointer_cast<ActionViewCell>(screen->tableView->cellForRowAtIndexPath({1, 0}));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->title(), "Bulk Delete");

  ASSERT_TRUE(screen->tableView->tapRow({0, 0}));
  auto editor = std::dynamic_pointer_cast<EditIntervalViewController>(nav->topViewController());
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->selectDates);
  EXPECT_EQ(editor->title(), "Select range");
  // Times in the middle of the day are passed on purpose. 13:30 on the 10th to 8:00 on the 12th
  // must become midnight on the 10th to 23:59:59 on the 12th.
  editor->delegateBlock(DateRange::dateRangeFrom(at(2026, 2, 10, 13, 30), at(2026, 2, 12, 8)));
  EXPECT_EQ(nav->topViewController(), screen);
  EXPECT_EQ(screen->reportDateRange->fromDate(), at(2026, 2, 10, 0));
  EXPECT_EQ(screen->reportDateRange->toDate(),
            at(2026, 2, 12, 23, 59).dateByAddingTimeInterval(59));
}

TEST_F(BulkDeleteTest, RemovesExactlyTheTimeInRangeAndPostsOnce) {
  // 10-11 February chosen.
  Ref<TimeLog> inside = activity(
      work, {{at(2026, 2, 10, 9), at(2026, 2, 10, 10)}, {at(2026, 2, 11, 9), at(2026, 2, 11, 10)}});
  Ref<TimeLog> mixed = activity(rest, {{at(2026, 2, 10, 12), at(2026, 2, 10, 13)},
                                       {at(2026, 2, 14, 12), at(2026, 2, 14, 13)}});
  Ref<TimeLog> crossing = activity(work, {{at(2026, 2, 9, 23), at(2026, 2, 10, 1)}});
  Ref<TimeLog> spanning = activity(rest, {{at(2026, 2, 9, 22), at(2026, 2, 12, 2)}});
  Ref<TimeLog> outside = activity(work, {{at(2026, 2, 13, 9), at(2026, 2, 13, 10)}});
  // Its one closed interval lies in the range, while the open part started in March, outside it.
  Ref<TimeLog> running = activity(work, {{at(2026, 2, 11, 14), at(2026, 2, 11, 15)}});
  running->state = ActivityState::kRunning;
  running->startDate = at(2026, 3, 2, 8);
  ASSERT_TRUE(dao->updateLog(running));
  // The state was written through dao, so the service must drop what it has cached to see the
  // activity as running.
  LogService::sharedInstance().cleanCache();

  auto screen = openFor(10, 11);
  const std::string asked = confirmDelete(screen);
  // Intervals are counted, not activities: two of inside and one each of mixed, crossing, spanning
  // and running. The one of outside is not touched.
  EXPECT_EQ(asked, "Do you really want to remove 6 entries");
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(ui::ProgressOverlay::history().back().status, "Removed successfully");

  // Nothing of the chosen days is left.
  EXPECT_TRUE(
      LogService::sharedInstance()
          .logsForDateRange(DateRange::dateRangeFrom(at(2026, 2, 10, 0), at(2026, 2, 12, 0)))
          .empty());
  EXPECT_EQ(liveIntervals(inside), 0u);  // the activity went with its last intervals
  EXPECT_EQ(liveIntervals(mixed), 1u);
  EXPECT_EQ(liveIntervals(outside), 1u);
  Ref<TimeLog> cut = LogService::sharedInstance().logByGUID(*crossing->guid);
  ASSERT_EQ(liveIntervals(crossing), 1u);
  // 23:00 to 1:00 loses its second hour and now ends at the midnight where the range begins.
  EXPECT_EQ(cut->timeIntervals[0]->range->toDate(), at(2026, 2, 10, 0));
  Ref<TimeLog> split = LogService::sharedInstance().logByGUID(*spanning->guid);
  // The range lies wholly inside this interval, so it is cut into two: 22:00 to midnight on the
  // 9th, and midnight to 2:00 on the 12th.
  ASSERT_EQ(split->timeIntervals.size(), 2u);
  int64_t kept = 0;
  for (const auto& i : split->timeIntervals) kept += i->range->duration();
  // The sum of both parts is checked, 14400 seconds, so their order does not matter.
  EXPECT_EQ(kept, 2 * 3600 + 2 * 3600);
  Ref<TimeLog> stillRunning = LogService::sharedInstance().logByGUID(*running->guid);
  ASSERT_NE(stillRunning, nullptr);
  // Left without closed intervals, like inside, but kept because it is still running.
  EXPECT_FALSE(stillRunning->deleted);
  EXPECT_EQ(stillRunning->state, ActivityState::kRunning);
  EXPECT_TRUE(stillRunning->timeIntervals.empty());

  // The screen stays with its range; a second run finds nothing.
  EXPECT_EQ(confirmDelete(screen), "Do you really want to remove 0 entries");
  // Removing nothing posts as well. confirmDelete relies on that, as it waits for a post after
  // each run.
  EXPECT_EQ(posted, 2);
  EXPECT_EQ(ui::ProgressOverlay::history().back().status, "Removed successfully");
}

TEST_F(BulkDeleteTest, ListRulesDeleteOnlyTheirTypesAndAnEmptyListNothing) {
  Ref<TimeLog> a = activity(work, {{at(2026, 2, 10, 9), at(2026, 2, 10, 10)}});
  Ref<TimeLog> b = activity(rest, {{at(2026, 2, 10, 11), at(2026, 2, 10, 12)}});
  auto screen = openFor(10, 10);
  Ref<CategoryRule> empty = std::make_shared<CategoryRule>();
  empty->ruleType = CategoryRuleTypeFromList;
  // Two ways to select nothing: a list with no types, and all except a list naming all of them.
  // One rule serves both, so the order counts: the list is filled only in the second round.
  for (int type : {CategoryRuleTypeFromList, CategoryRuleTypeAllExceptList}) {
    empty->ruleType = type;
    if (type == CategoryRuleTypeAllExceptList) {
      for (const auto& c : CategoryRule::allCategories())
        empty->ruleTypeCategories.push_back(*c->guid);
    }
    // Asked of the static method first, so the rule is tested apart from the screen's own guard.
    EXPECT_TRUE(BulkDeleteController::intervalsToDelete(screen->reportDateRange, *empty).empty());
    screen->categoryRule = empty;
    EXPECT_FALSE(screen->canDelete());
    screen->tableView->reloadData();
    screen->tableView->tapRow({1, 0});
    // With nothing to delete the tap is ignored: no question comes up, not even one about 0
    // entries.
    EXPECT_EQ(presentedAlert(), nullptr);
  }

  Ref<CategoryRule> onlyRest = std::make_shared<CategoryRule>();
  onlyRest->ruleType = CategoryRuleTypeFromList;
  onlyRest->ruleTypeCategories = {rest};
  screen->categoryRule = onlyRest;
  screen->tableView->reloadData();
  EXPECT_EQ(detail(screen, 1), "1 activity type");
  // Both activities lie on the chosen day, so the rule alone makes the difference between them.
  EXPECT_EQ(confirmDelete(screen), "Do you really want to remove 1 entries");
  EXPECT_EQ(liveIntervals(a), 1u);
  EXPECT_EQ(liveIntervals(b), 0u);
}

TEST_F(BulkDeleteTest, InstalledRulePickerUpdatesTheRule) {
  BulkDeleteController::RuleHandler update;
  BulkDeleteController::setRulePickerMaker(
      [&](const Ref<CategoryRule>&, BulkDeleteController::RuleHandler handler) {
        update = std::move(handler);
        return std::make_shared<AbstractViewController>();
      });
  auto screen = openFor(10, 10);
  ASSERT_TRUE(screen->tableView->tapRow({0, 1}));
  ASSERT_TRUE(update);
  auto rule = std::make_shared<CategoryRule>();
  rule->ruleType = CategoryRuleTypeAllExceptList;
  // The handler stores the rule and refreshes the row, with no reload by the test.
  update(rule);
  EXPECT_EQ(screen->categoryRule, rule);
  EXPECT_EQ(detail(screen, 1), "All except list");
  // The maker is static and refers to a local of this test, so it is removed before that goes.
  BulkDeleteController::setRulePickerMaker(nullptr);
}

}  // namespace
