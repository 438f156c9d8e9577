// The activity editor's plan and type rows: the plan editor's wheels, kinds and alert rows, the
// activity's alert dates following the edited plan, and the type chooser changing the type.
#include "Classes/Model/ActivityState.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/SelectValueViewController.h"
#include "Classes/UI/Logs/ChooseCategoryViewController.h"
#include "Classes/UI/Logs/EditActivityController.h"
#include "Classes/UI/Logs/SelectDurationController.h"
#include "tests/histmodes/HistModesTestSupport.h"

namespace {

// Each test works as a user would: it taps a row of the editor, changes the plan or type on the
// screen that opens, and saves or cancels there. What was handed back is read from
// editor->timeLog().
class ActivityEditorChoosersTest : public HistModesTest {
 protected:
  std::string work, rest;
  void SetUp() override {
    HistModesTest::SetUp();
    work = colouredType("Work", 0x3366CC);
    rest = colouredType("Rest", 0x66CC33);
    auto u = user();
    // Sets the step of the minute wheel. The row numbers in the tests rest on it: row 600 is 0
    // min, 601 is 5 min and 606 is 30 min.
    u->timePickerPrecision = 5;
    saveUser(u);
  }

  static bool lists(const Ref<ChooseCategoryViewController>& chooser, const std::string& guid) {
    for (const auto& c : chooser->categories)
      if (c->guid == guid) return true;
    return false;
  }

  // The editor edits a plan of its own, not the one in the log passed in, so tests must look at
  // editor->timeLog() for edits and at the service for what was stored.
  Ref<EditActivityController> editorFor(const Ref<TimeLog>& log) {
    auto editor = std::make_shared<EditActivityController>();
    editor->setTimeLog(log);
    return show(editor);
  }

  // Row 1 of the first section is the plan, row 0 the type. Saving or cancelling leaves the plan
  // screen, so a test calls this again for each further edit. The result is null if another screen
  // is on top.
  Ref<SelectDurationController> openPlan(const Ref<EditActivityController>& editor) {
    EXPECT_TRUE(editor->tableView->tapRow({0, 1}));
    return std::dynamic_pointer_cast<SelectDurationController>(nav->topViewController());
  }
};

TEST_F(ActivityEditorChoosersTest, PlannedDurationSetsTheRunningActivitysAlertDates) {
  // Running since 08:00 with 30 min closed earlier.
  Ref<TimeLog> log = activity(work, {{at(2026, 3, 2, 6), at(2026, 3, 2, 6, 30)}});
  log->state = ActivityState::kRunning;
  // While running, the open stretch begins here; the closed interval above counts toward the plan
  // as time already spent.
  log->startDate = at(2026, 3, 2, 8);
  auto editor = editorFor(log);
  auto plan = openPlan(editor);
  ASSERT_NE(plan, nullptr);
  // A new plan: no rows, and the wheel shows one step (5 min), which is what Save would store.
  EXPECT_EQ(plan->tableView->numberOfRowsInSection(0), 0);
  // Both wheels start far from their first row: hour row 500 stands for 0 h, and each row further
  // adds one hour.
  EXPECT_EQ(plan->pickerView->selectedRowInComponent(0), 500);
  EXPECT_EQ(plan->pickerView->selectedRowInComponent(1), 601);
  EXPECT_EQ(plan->pickerView->title(601, 1), "5 min");

  // The kinds by index: 0 is no plan, 1 a duration, 2 a finish time. Choosing one swaps the wheel
  // shown and brings up the three alert rows.
  plan->didSelectItemAtIndex(1);
  EXPECT_FALSE(plan->pickerView->hidden);
  EXPECT_TRUE(plan->datePickerView->hidden);
  ASSERT_EQ(plan->tableView->numberOfRowsInSection(0), 3);
  // One hour; with the 30 min below this makes 90 min, the 5400 seconds expected after Save.
  ASSERT_TRUE(plan->pickerView->pick(501, 0));
  ASSERT_TRUE(plan->pickerView->pick(606, 1));  // 30 min
  plan->onSave();
  EXPECT_EQ(nav->topViewController(), editor);

  const Ref<Plan>& edited = editor->timeLog()->plan;
  EXPECT_EQ(edited->planType(), Plan::kTypeDuration);
  EXPECT_EQ(edited->plannedDuration, 5400u);
  // Target: start + planned - closed = 08:00 + 90 min - 30 min; alert "at time of event".
  std::vector<Date> dates = editor->timeLog()->notificationDates();
  ASSERT_EQ(dates.size(), 1u);
  EXPECT_EQ(dates[0], at(2026, 3, 2, 9));
  EXPECT_EQ(log->plan->planType(), Plan::kTypeNone);  // the caller's activity is untouched
}

TEST_F(ActivityEditorChoosersTest, FinishWithAlertRowsAndRepeatsFollowIntoTheDates) {
  Ref<TimeLog> log = activity(work, {{at(2026, 3, 2, 6), at(2026, 3, 2, 7)}});
  auto editor = editorFor(log);
  auto plan = openPlan(editor);
  plan->didSelectItemAtIndex(2);
  EXPECT_TRUE(plan->pickerView->hidden);
  EXPECT_FALSE(plan->datePickerView->hidden);
  ASSERT_TRUE(plan->datePickerView->pick(at(2026, 3, 2, 18)));

  // Alert 5 min before, every 10 min, 2 times.
  struct Step {
    int row, choice;
  } steps[] = {{0, 3}, {1, 2}, {2, 2}};
  // The order matters: the repeat interval can be set only once there is an alert, and the number
  // of repeats only once there is an interval. Each choice closes its list and returns to the
  // plan.
  for (const Step& s : steps) {
    ASSERT_TRUE(plan->tableView->tapRow({0, s.row}));
    auto list = std::dynamic_pointer_cast<SelectValueViewController>(nav->topViewController());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->tableView->tapRow({0, s.choice}));
    EXPECT_EQ(nav->topViewController(), plan);
  }
  EXPECT_EQ(
      std::static_pointer_cast<DefaultViewCell>(plan->tableView->cellForRowAtIndexPath({0, 0}))
          ->detailLabel->text,
      "5 min before");
  plan->onSave();
  const Ref<Plan>& edited = editor->timeLog()->plan;
  EXPECT_EQ(edited->planType(), Plan::kTypeFinish);
  EXPECT_EQ(edited->plannedFinish, at(2026, 3, 2, 18));
  std::vector<Date> dates = editor->timeLog()->notificationDates();
  // One alert and two repeats: 18:00 less 5 min is 17:55, then 10 and 20 min later. Repeats may
  // fall after the planned finish.
  ASSERT_EQ(dates.size(), 3u);
  EXPECT_EQ(dates[0], at(2026, 3, 2, 17, 55));
  EXPECT_EQ(dates[1], at(2026, 3, 2, 18, 5));
  EXPECT_EQ(dates[2], at(2026, 3, 2, 18, 15));

  // Saving the activity stores the plan with it.
  editor->onSave();
  // Read back through the service, as the editor's own copy would not prove that anything was
  // saved.
  Ref<TimeLog> stored = LogService::sharedInstance().logByGUID(*log->guid);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->plan->planType(), Plan::kTypeFinish);
  EXPECT_EQ(stored->plan->alertRepeatTimes, 2);
}

TEST_F(ActivityEditorChoosersTest, AlertRowsNeedTheirPrerequisites) {
  // Never put on show: whether a row is enabled follows from the plan alone.
  SelectDurationController plan;
  auto p = std::make_shared<Plan>();
  p->setPlanType(Plan::kTypeDuration);
  // Zero means no alert, which leaves nothing to repeat, so both repeat rows are off.
  p->alertTime = 0;
  plan.setPlan(p);
  EXPECT_TRUE(plan.isRowEnabled(0));
  EXPECT_FALSE(plan.isRowEnabled(1));
  EXPECT_FALSE(plan.isRowEnabled(2));
  p->alertTime = 2;
  // With an alert set, the interval can be chosen, but a number of repeats still has no meaning
  // while the interval is zero.
  p->alertRepeatInterval = 0;
  plan.setPlan(p);
  EXPECT_TRUE(plan.isRowEnabled(1));
  EXPECT_FALSE(plan.isRowEnabled(2));
}

TEST_F(ActivityEditorChoosersTest, ZeroWheelsStepOnLongPlansKeepTheirValueAndNoneResets) {
  Ref<TimeLog> log = activity(work, {{at(2026, 3, 2, 6), at(2026, 3, 2, 7)}});
  log->plan->setPlanType(Plan::kTypeDuration);
  log->plan->plannedDuration = 123 * 3600 + 20 * 60;
  // Not zero, so that the reset to no plan further down has something to clear.
  log->plan->alertRepeatInterval = 1;
  auto editor = editorFor(log);
  auto plan = openPlan(editor);
  // The wheel cannot show 123 hours and reads 23h. If Save took the time from an untouched wheel,
  // the plan would shrink to what the wheel shows.
  EXPECT_EQ(plan->pickerView->title(plan->pickerView->selectedRowInComponent(0), 0), "23h");
  plan->onSave();  // untouched: the stored value stays
  EXPECT_EQ(editor->timeLog()->plan->plannedDuration, 123u * 3600 + 20 * 60);

  plan = openPlan(editor);
  ASSERT_TRUE(plan->pickerView->pick(500, 0));
  ASSERT_TRUE(plan->pickerView->pick(600, 1));  // 0 h 0 min is not allowed
  // With both wheels at zero, the minutes move on by one step, so the shortest plan is 5 min, or
  // 300 seconds.
  EXPECT_EQ(plan->pickerView->selectedRowInComponent(1), 601);
  plan->onSave();
  EXPECT_EQ(editor->timeLog()->plan->plannedDuration, 300u);

  plan = openPlan(editor);
  plan->didSelectItemAtIndex(0);
  plan->onSave();
  const Ref<Plan>& none = editor->timeLog()->plan;
  EXPECT_EQ(none->planType(), Plan::kTypeNone);
  EXPECT_EQ(none->plannedDuration, 0u);
  EXPECT_FALSE(none->plannedFinish.has_value());
  // The alert goes back to 1, not to 0, which would mean no alert.
  EXPECT_EQ(none->alertTime, 1);
  EXPECT_EQ(none->alertRepeatInterval, 0);

  // Cancel hands nothing back.
  plan = openPlan(editor);
  plan->didSelectItemAtIndex(1);
  plan->onCancel();
  // The kind was switched to a duration before Cancel, yet the editor still has no plan.
  EXPECT_EQ(editor->timeLog()->plan->planType(), Plan::kTypeNone);
}

TEST_F(ActivityEditorChoosersTest, ChooseTypeChangesTheActivitysTypeAndBackKeepsIt) {
  auto archived = std::make_shared<LogCategory>();
  archived->guid = generateGUID();
  archived->name = "Old";
  archived->imageGuid = "cat_1";
  archived->archived = true;
  ASSERT_TRUE(dao->saveCategory(archived));
  // The type was saved through dao, past the service. Without dropping the cache, its absence from
  // the list could come from old data instead of the archived flag.
  CategoryService::sharedInstance().cleanCache();

  Ref<TimeLog> log = activity(work, {{at(2026, 3, 2, 6), at(2026, 3, 2, 7)}});
  auto editor = editorFor(log);
  ASSERT_TRUE(editor->tableView->tapRow({0, 0}));
  auto chooser = std::dynamic_pointer_cast<ChooseCategoryViewController>(nav->topViewController());
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->title(), "Select type");
  EXPECT_TRUE(lists(chooser, work));
  EXPECT_TRUE(lists(chooser, rest));
  EXPECT_FALSE(lists(chooser, *archived->guid));
  chooser->onCancel();
  EXPECT_EQ(nav->topViewController(), editor);
  EXPECT_EQ(editor->timeLog()->categoryGuid(), work);

  ASSERT_TRUE(editor->tableView->tapRow({0, 0}));
  chooser = std::dynamic_pointer_cast<ChooseCategoryViewController>(nav->topViewController());
  // A type made elsewhere shows at once, without being chosen.
  std::string gym = colouredType("Gym", 0x111111);
  // Saved through the service while the chooser is open; the list must pick it up without taking
  // it for a choice and closing.
  CategoryService::sharedInstance().saveOrUpdate(
      CategoryService::sharedInstance().categoryByGUID(gym), nullptr);
  EXPECT_TRUE(lists(chooser, gym));
  EXPECT_EQ(nav->topViewController(), chooser);
  int restRow = -1;
  // The row is found by guid, as the position of a type in the list is not something this test
  // fixes.
  for (size_t i = 0; i < chooser->categories.size(); ++i)
    if (chooser->categories[i]->guid == rest) restRow = int(i);
  ASSERT_TRUE(chooser->tableView->tapRow({0, restRow}));
  EXPECT_EQ(nav->topViewController(), editor);
  EXPECT_EQ(editor->timeLog()->categoryGuid(), rest);

  // Choosing changes the editor's copy; the stored activity takes the new type only here.
  editor->onSave();
  EXPECT_EQ(LogService::sharedInstance().logByGUID(*log->guid)->categoryGuid(), rest);
}

TEST_F(ActivityEditorChoosersTest, InstalledGridReportsTheChoice) {
  ChooseCategoryViewController::ChooseHandler report;
  int refreshed = 0;
  // The maker supplies the view to show and a callback for refreshing it. It keeps didSelect so
  // that the test can report a choice by itself, without a row to tap.
  ChooseCategoryViewController::setGridMaker(
      [&](ui::Rect frame, ChooseCategoryViewController::ChooseHandler didSelect) {
        report = std::move(didSelect);
        return ChooseCategoryViewController::Grid{std::make_shared<ui::TableView>(frame),
                                                  [&refreshed] { ++refreshed; }};
      });
  Ref<TimeLog> log = activity(work, {{at(2026, 3, 2, 6), at(2026, 3, 2, 7)}});
  auto editor = editorFor(log);
  ASSERT_TRUE(editor->tableView->tapRow({0, 0}));
  auto chooser = std::dynamic_pointer_cast<ChooseCategoryViewController>(nav->topViewController());
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->tableView, chooser->selectCategoryListView);
  colouredType("Gym", 0x111111);
  CategoryService::sharedInstance().saveOrUpdate(
      CategoryService::sharedInstance().categoryByGUID(rest), nullptr);
  // Adding one type and saving another led to a single refresh in all.
  EXPECT_EQ(refreshed, 1);
  ASSERT_TRUE(report);
  // A choice reported by the grid has the same effect as a row tap: the chooser closes and the
  // editor takes the type.
  report(CategoryService::sharedInstance().categoryByGUID(rest));
  EXPECT_EQ(nav->topViewController(), editor);
  EXPECT_EQ(editor->timeLog()->categoryGuid(), rest);
  // The maker is static and captures locals of this test by reference, so it must be gone before
  // they are.
  ChooseCategoryViewController::setGridMaker(nullptr);
}

}  // namespace
