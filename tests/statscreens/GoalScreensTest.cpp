// The goals list, the goal editor and the goal details in a window: a goal created through the
// editor (refused without a name or types, nothing stored), its live progress in the list, the
// colour bands, reordering, and the ten-period history chart of the details.
#include <algorithm>

#include "Classes/Model/Goal.h"
#include "Classes/Model/User.h"
#include "Classes/Service/GoalService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/SystemSound.h"
#include "platform/uikit/ScreenDump.h"
#include "statistics/EditGoalController.h"
#include "statistics/GoalAlertController.h"
#include "statistics/GoalDetailsController.h"
#include "statistics/GoalDetailsMarkerView.h"
#include "statistics/GoalDurationController.h"
#include "statistics/GoalViewCell.h"
#include "statistics/GoalsController.h"
#include "tests/statscreens/StatScreensTestSupport.h"
#include "theme/ApplicationTheme.h"
#include "types/CategoriesRuleViewController.h"

namespace {

// Works the goal screens the way a user does, through bar buttons, row taps, wheels and alert
// answers, and then checks both the visible rows and what GoalService holds. Goals that are only a
// starting point go straight to the service through storedGoal, without the editor. Screens sit in
// the fixture's navigation stack, so the top screen shows whether a step opened or closed
// something. Time moves only when a test advances the clock and then lets the main run loop work
// off what came due.
class GoalScreensTest : public StatScreensTest {
 protected:
  // Returns the same object that was given to the service, so a test can change it and save it
  // again as an update, or use its guid to look it up. The period and the limit-or-reach kind are
  // separate settings; a limit is the default.
  Ref<Goal> storedGoal(const std::string& name, std::vector<std::string> types, int period,
                       int64_t duration, int goalType = Goal::kLimitDuration) {
    auto goal = std::make_shared<Goal>();
    goal->name = name;
    goal->categories = std::move(types);
    goal->goalDurationType = period;
    goal->duration = duration;
    goal->goalType = goalType;
    Error error;
    EXPECT_TRUE(GoalService::sharedInstance().saveOrUpdate(goal, &error)) << error.failureReason;
    return goal;
  }

  // Gives null when the row holds another kind of cell, such as the empty row.
  Ref<GoalViewCell> goalRow(GoalsController& list, int row) {
    return std::dynamic_pointer_cast<GoalViewCell>(list.tableView->cellForRowAtIndexPath({0, row}));
  }
};

TEST_F(GoalScreensTest, EditorRefusesThenStoresAGoalThatTheListFollowsLive) {
  const std::string work = type("Work");
  auto list = show(std::make_shared<GoalsController>());
  // An empty list and a list with one goal both have one row, so the count alone proves nothing
  // and the cell's kind or the service has to be checked too.
  ASSERT_EQ(list->tableView->numberOfRowsInSection(0), 1);  // the empty row
  EXPECT_EQ(list->tableView->cellForRowAtIndexPath({0, 0})->kind(), "EmptyDataSetCell");

  ASSERT_TRUE(tapItem(list->navigationItem().rightBarButtonItems));
  auto editor = top<EditGoalController>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->title(), "Create goal");
  EXPECT_EQ(editor->tableView->numberOfSections(), 1);
  EXPECT_TRUE(editor->nameViewCell->nameValueField->isFirstResponder());
  EXPECT_EQ(editor->goal()->duration, 7200);
  EXPECT_EQ(editor->goal()->alertSoundFile, "alarm3.aiff");

  // Refused in order, each on screen over the editor: no name, then no types; nothing reaches
  // the database.
  ASSERT_TRUE(tapItem(editor->navigationItem().rightBarButtonItems));
  // The dump is searched for the alert's title, message and button together, which shows that the
  // alert is really drawn in the window and not merely created.
  EXPECT_NE(ui::ScreenDump::dump(*window).find(
                "\n[Alert] Save error\n  Goal name cannot be empty\n  (Close) (cancel)"),
            std::string::npos)
      << ui::ScreenDump::dump(*window);
  ASSERT_TRUE(presentedAlert(*nav)->answer("Close"));
  // With a name filled in, the next save gets past the first check and reaches the one for types.
  editor->nameViewCell->nameValueField->replaceText("Deep work");
  tapItem(editor->navigationItem().rightBarButtonItems);
  EXPECT_NE(ui::ScreenDump::dump(*window).find(
                "\n[Alert] Save error\n  At least one activity type must be selected\n"),
            std::string::npos);
  ASSERT_TRUE(presentedAlert(*nav)->answer("Close"));
  // Checked after both refusals, so neither attempt may have stored a half-filled goal.
  EXPECT_TRUE(GoalService::sharedInstance().goals().empty());
  EXPECT_EQ(top<EditGoalController>(), editor);

  // Types through the picker; a per-day limit of one hour.
  ASSERT_TRUE(editor->tableView->tapRow({0, 0}));
  auto picker = top<CategoriesRuleViewController>();
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->hideArchived);
  // The selection is set directly instead of tapping rows; onSave then has to hand it to the
  // editor and close the picker.
  picker->selectedCategories = {work};
  picker->onSave();
  ASSERT_EQ(top<EditGoalController>(), editor);
  EXPECT_EQ(std::dynamic_pointer_cast<DefaultViewCell>(
                editor->tableView->cellForRowAtIndexPath({0, 0}))->detailLabel->text,
            "Work");
  editor->tableView->tapRow({0, 2});
  auto duration = top<GoalDurationController>();
  ASSERT_NE(duration, nullptr);
  duration->pickerView->pick(361, 0);  // 1 h
  duration->pickerView->pick(480, 1);  // 0 min
  // On this screen goalType holds the period, such as per day, while on a Goal the field of that
  // name holds limit or reach.
  duration->goalType = Goal::kPerDay;
  tapItem(duration->navigationItem().rightBarButtonItems);
  EXPECT_EQ(editor->goal()->duration, 3600);

  // Name, types and duration are now set, so the same button that was refused twice stores the
  // goal.
  tapItem(editor->navigationItem().rightBarButtonItems);
  ASSERT_EQ(GoalService::sharedInstance().goals().size(), 1u);
  EXPECT_EQ(top<GoalsController>(), list);  // the editor closed itself

  // The list follows the new goal; a running activity makes its row advance every second.
  ASSERT_EQ(list->tableView->numberOfRowsInSection(0), 1);
  EXPECT_EQ(goalRow(*list, 0)->nameLabel->text, "Deep work");
  // The start lies 600 s before the clock, which gives 10 minutes spent and 50 of the 60 left. The
  // helper writes through the DAO, and the notification is what tells the open list to look again.
  running(work, Clock::now().dateByAddingTimeInterval(-600));
  NotificationCenter::defaultCenter().post(kLogAddedNotification);
  // Fetched after the notification and then kept: the later checks read this same cell, so a tick
  // has to update it in place.
  auto row = goalRow(*list, 0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->spentLabel->text, "00:10:00");
  EXPECT_EQ(row->leftLabel->text, "00:50:00");
  // Advancing the clock alone changes no label; the run loop has to run for the due timer to fire.
  // The row then shows 605 s of 3600.
  Clock::advance(5);
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(row->spentLabel->text, "00:10:05");
  EXPECT_EQ(row->leftLabel->text, "00:49:55");
  EXPECT_FLOAT_EQ(row->progressView->progress, 605.0f / 3600.0f);

  // Hidden under another screen, the list's timer stops and the row stands still.
  auto other = std::make_shared<GoalsController>();
  nav->pushViewController(other, false);
  nav->popViewControllerAnimated(false);  // back: the timer runs again
  // Called directly to hide the list without another screen on top. The clock then goes on 5 s,
  // but with no timer the label stays at 605 s instead of reaching 610.
  list->viewWillDisappear(false);
  EXPECT_EQ(list->activityTimer, nullptr);
  Clock::advance(5);
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(row->spentLabel->text, "00:10:05");
}

TEST_F(GoalScreensTest, ProgressColoursFollowTheBandsOfEachGoalType) {
  const ApplicationTheme& theme = *ApplicationTheme::currentTheme();
  struct Case {
    int goalType;
    int64_t spent;
    std::optional<ui::Color> expected;
  };
  // Stands for the fill the bar already has. It is passed in as the current colour, so getting it
  // back shows that no band was applied.
  const std::optional<ui::Color> unchanged = ui::Color::clearColor();
  // A limit goal is graded by the share used, a reach goal by the share still missing, c = 1 -
  // ratio. So 2700 of 3600 s is 0.75 and band 5 for a limit, but c = 0.25 and band 2 for a target.
  // Nothing spent keeps the fill for a limit, yet gives band 6 for a target. The case at exactly
  // 0.5 fixes which side of that boundary belongs to band 3.
  const std::vector<Case> cases{
      {Goal::kLimitDuration, 2700, theme.goalColorProgress5},  // 0.75
      {Goal::kLimitDuration, 5400, theme.goalColorProgress6},  // past the limit
      {Goal::kLimitDuration, 0, unchanged},                    // nothing used keeps its fill
      {Goal::kLimitDuration, 360, theme.goalColorProgress1},   // 0.1
      {Goal::kReachDuration, 2700, theme.goalColorProgress2},  // c = 0.25
      {Goal::kReachDuration, 0, theme.goalColorProgress6},     // c = 1
      {Goal::kReachDuration, 5400, theme.goalColorProgress1},  // past the target
      {Goal::kReachDuration, 1800, theme.goalColorProgress3},  // exactly 0.5
  };
  for (const Case& c : cases) {
    const double ratio = GoalViewCell::progressRatio(c.spent, 3600);
    EXPECT_EQ(GoalViewCell::fillColor(c.goalType, ratio, unchanged, theme), c.expected)
        << c.goalType << " " << c.spent;
  }
  // Without this rule a zero duration would mean a division by zero.
  EXPECT_EQ(GoalViewCell::progressRatio(10, 0), 1.0);  // no duration: a full bar
}

TEST_F(GoalScreensTest, ReorderSavesOrCancelsAndTheCoachMarkShowsOnce) {
  const std::string work = type("Work");
  storedGoal("A", {work}, Goal::kPerDay, 3600);
  storedGoal("B", {work}, Goal::kPerDay, 3600);
  auto list = show(std::make_shared<GoalsController>());
  EXPECT_NE(list->coachMarksView, nullptr);
  EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(GoalsController::kCoachMarksShownKey));

  list->handleLongPress();
  EXPECT_TRUE(list->tableView->isEditing());
  EXPECT_EQ(list->navigationItem().rightBarButtonItems.back()->title, "Save");
  // The move shows in the rows at once but is only provisional until Save; Cancel has to bring
  // back the order the service holds.
  ASSERT_TRUE(list->tableView->moveRow({0, 0}, {0, 1}));
  EXPECT_EQ(goalRow(*list, 0)->nameLabel->text, "B");
  tapItem(list->navigationItem().leftBarButtonItems);  // Cancel: the stored order returns
  EXPECT_FALSE(list->tableView->isEditing());
  EXPECT_EQ(goalRow(*list, 0)->nameLabel->text, "A");

  list->handleLongPress();
  list->tableView->moveRow({0, 0}, {0, 1});
  tapItem(list->navigationItem().rightBarButtonItems);  // Save
  EXPECT_EQ(goalRow(*list, 0)->nameLabel->text, "B");
  // The row could show the new order without it being stored, so the service is asked as well.
  EXPECT_EQ(*GoalService::sharedInstance().goals().front()->name, "B");

  // A second showing brings no coach mark.
  list->coachMarksView = nullptr;
  // The view from the first showing was cleared by hand, so a non-null pointer now could only come
  // from a second coach mark. The flag in the user defaults is what prevents it.
  list->viewWillAppear(false);
  EXPECT_EQ(list->coachMarksView, nullptr);
}

TEST_F(GoalScreensTest, CancelLeavesTheStoredGoalAndSoundsPlayOnce) {
  const std::string work = type("Work");
  Ref<Goal> goal = storedGoal("Read", {work}, Goal::kPerWeek, 3600);
  auto editor = std::make_shared<EditGoalController>();
  editor->setGoal(goal);
  show(std::make_shared<GoalsController>());
  nav->pushViewController(editor, false);
  EXPECT_EQ(editor->title(), "Edit goal");
  // The second section exists only for a stored goal and holds the delete row; a new goal has one
  // section.
  EXPECT_EQ(editor->tableView->numberOfSections(), 2);
  EXPECT_FALSE(editor->nameViewCell->nameValueField->isFirstResponder());

  editor->tableView->tapRow({0, 4});
  auto alert = top<GoalAlertController>();
  ASSERT_NE(alert, nullptr);
  alert->tableView->tapRow({1, 2});  // "Din"
  alert->tableView->tapRow({1, 2});
  EXPECT_EQ(alert->soundFile, "alarm2.aiff");
  // Two taps play the file twice but must reuse one sound id.
  EXPECT_EQ(SystemSound::playedPaths().size(), 2u);
  EXPECT_EQ(SystemSound::soundCount(), 1u);  // one sound id per file, however often it plays
  // The themed checkmark is an image; the other rows get a plain spacer.
  auto checked = alert->tableView->cellForRowAtIndexPath({1, 2})->accessoryView;
  ASSERT_NE(checked, nullptr);
  EXPECT_EQ(checked->kind(), "ImageView");
  EXPECT_NE(alert->tableView->cellForRowAtIndexPath({1, 0})->accessoryView->kind(), "ImageView");
  // Saving here only carries the sound back to the editor's goal; the store is not touched until
  // the editor itself is saved.
  tapItem(alert->navigationItem().rightBarButtonItems);
  EXPECT_EQ(editor->goal()->alertSoundFile, "alarm2.aiff");

  tapItem(editor->navigationItem().leftBarButtonItems);  // Cancel
  // This holds only if the editor's changes stay apart from the goal the service returns, since
  // the editor's own goal already has the new sound.
  Ref<Goal> stored = GoalService::sharedInstance().findById(*goal->guid);
  ASSERT_NE(stored, nullptr);
  EXPECT_NE(stored->alertSoundFile, std::optional<std::string>("alarm2.aiff"));
}

TEST_F(GoalScreensTest, DurationPeriodsWithoutPausesKeepAStoredPerIntervalGoal) {
  Ref<User> user = UserService::sharedInstance().user();
  user->pauseEnabled = false;
  UserService::sharedInstance().updateUser(user);
  UserService::sharedInstance().user()->timePickerPrecision = 15;

  auto screen = std::make_shared<GoalDurationController>();
  screen->goalType = Goal::kPerDay;
  // The 7 minutes are deliberately no multiple of the 15-minute step.
  screen->duration = 2 * 3600 + 7 * 60;
  show(screen);
  EXPECT_EQ(screen->values.size(), 4u);
  EXPECT_EQ(screen->selectedValueIndex(), 1);  // per day is the second label without pauses
  // A step of 15 gives four minute values per turn of the wheel, so row 480 is 0 min and row 481,
  // with remainder 1, is 15 min.
  EXPECT_EQ(screen->pickerView->title(481, 1), "15 min");
  EXPECT_EQ(screen->pickerView->selectedRowInComponent(1) % 4, 0);  // 7 min shows as 0
  screen->pickerView->pick(362, 0);
  // Picking an hour recomputes the duration from both wheels. The minute wheel stands at 0, so the
  // 7 minutes that could not be shown are dropped and 7620 s becomes 7200 s.
  EXPECT_EQ(screen->duration, 2 * 3600);

  auto interval = std::make_shared<GoalDurationController>();
  interval->goalType = Goal::kPerInterval;
  nav->pushViewController(interval, false);
  // Pauses are still off, yet the per-interval label is added because the goal already uses it. It
  // takes index 1, where per day stood above, so a label's index must not be taken for the
  // period's value.
  EXPECT_EQ(interval->values.size(), 5u);
  EXPECT_EQ(interval->selectedValueIndex(), 1);
}

TEST_F(GoalScreensTest, DetailsChartTheLastTenDaysUnderTheGoalLine) {
  const std::string work = type("Work");
  Ref<Goal> goal = storedGoal("Daily", {work}, Goal::kPerDay, 2 * 3600);
  // Yesterday 1 h 59 min, two days ago 2 h 1 min.
  activity(work, {{at(2026, 3, 1, 8), at(2026, 3, 1, 9, 59)}});
  activity(work, {{at(2026, 2, 28, 8), at(2026, 2, 28, 10, 1)}});
  auto list = show(std::make_shared<GoalsController>());
  ASSERT_TRUE(list->tableView->tapRow({0, 0}));
  auto details = top<GoalDetailsController>();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->tableView->numberOfSections(), 2);

  auto data = std::dynamic_pointer_cast<charts::CombinedChartData>(
      details->combinedChartView->data());
  ASSERT_NE(data, nullptr);
  // Bars run from oldest to newest, so index 9 is yesterday and index 8 the day before. Ten days
  // ending on March 1 begin on February 20.
  const auto& bars = data->barData->dataSets.at(0);
  ASSERT_EQ(bars->entries.size(), 10u);
  EXPECT_EQ(details->xLabels.front(), "Feb 20");
  EXPECT_EQ(details->xLabels.back(), "Mar 1");  // today is not among them
  EXPECT_NEAR(bars->entries[9]->y, 119.0 / 60, 1e-5);
  const ApplicationTheme& theme = *ApplicationTheme::currentTheme();
  // The chart does not use the list's bands: 119 of 120 minutes still gets colour 1, though the
  // list gives band 5 at 0.75. Only the 121 minutes of February 28 pass the limit and get colour
  // 6.
  EXPECT_EQ(bars->colorAt(9), *theme.goalColorProgress1);
  EXPECT_EQ(bars->colorAt(8), *theme.goalColorProgress6);
  // The goal line is in hours like the bars, so 7200 s is drawn at 2.0.
  EXPECT_DOUBLE_EQ(data->lineData->dataSets.at(0)->entries.at(0)->y, 2.0);

  // The marker shows the period and the hours and minutes.
  auto marker = std::dynamic_pointer_cast<GoalDetailsMarkerView>(
      details->combinedChartView->marker());
  ASSERT_NE(marker, nullptr);
  marker->refreshContent(bars->entries[9], {});
  EXPECT_NE(marker->label()->find(", 01:59"), std::string::npos);
  EXPECT_EQ(marker->minimumSize, (ui::Size{80, 40}));

  // A goal changed elsewhere redraws the line; turned per-activity, the chart section goes.
  goal->duration = 3600;
  Error error;
  // Nothing is tapped on the details screen; saving through the service has to be enough to
  // refresh it.
  GoalService::sharedInstance().saveOrUpdate(goal, &error);
  // The data is fetched again, and the bars reference into the old data is not used after this.
  data = std::dynamic_pointer_cast<charts::CombinedChartData>(details->combinedChartView->data());
  EXPECT_DOUBLE_EQ(data->lineData->dataSets.at(0)->entries.at(0)->y, 1.0);
  goal->goalDurationType = Goal::kPerActivity;
  GoalService::sharedInstance().saveOrUpdate(goal, &error);
  // A per-activity goal has no run of days to chart, so only one section is left.
  EXPECT_EQ(details->tableView->numberOfSections(), 1);

  // Removed elsewhere: the screen keeps its goal and Edit does nothing.
  GoalService::sharedInstance().remove(goal, &error);
  // The screen still has its goal to draw from, but Edit is disabled because there is no stored
  // goal left to change.
  EXPECT_NE(details->goal, nullptr);
  EXPECT_FALSE(details->navigationItem().rightBarButtonItems.back()->enabled);
}

TEST_F(GoalScreensTest, DeleteFromTheDetailsReturnsToTheList) {
  const std::string work = type("Work");
  storedGoal("Daily", {work}, Goal::kPerDay, 3600);
  auto list = show(std::make_shared<GoalsController>());
  list->tableView->tapRow({0, 0});
  auto details = top<GoalDetailsController>();
  ASSERT_NE(details, nullptr);
  details->tableView->tapRow({0, 0});
  auto editor = top<EditGoalController>();
  ASSERT_NE(editor, nullptr);
  editor->tableView->tapRow({1, 0});
  auto alert = presentedAlert(*nav);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->message, "Delete goal?");
  ASSERT_TRUE(alert->answer("Delete"));
  // Delete was confirmed two screens above the list, so both the editor and the details have to
  // close, and the list must be the same object as before.
  EXPECT_EQ(top<GoalsController>(), list);
  EXPECT_TRUE(GoalService::sharedInstance().goals().empty());
  EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 1);  // the empty row again
}

}  // namespace
