// The Activities screen driven as a person uses it: starting from the type grid, the row
// controls, the start rules, groups in the grid, the row taps and the screen dump.
#include <string>
#include <vector>

#include "Classes/Model/ActivityState.h"
#include "Classes/Model/CategoryRule.h"
#include "Classes/UI/Common/CommentController.h"
#include "Classes/UI/Common/EditDateController.h"
#include "bridge/Kickvane.h"
#include "bridge/ResumeIntent.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/intents/Interaction.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/ScreenDump.h"
#include "tests/activities/ActivitiesTestSupport.h"

namespace {

// Names come back in the order the donations are listed, so the cases can read them as the
// sequence of actions taken: element 0 is the first donation, back() the latest.
std::vector<std::string> donatedNames() {
  std::vector<std::string> names;
  for (const auto& i : Interaction::donatedInteractions())
    names.push_back(i.intent()->intentName());
  return names;
}

// Section 0 holds the current activities and section 1 the type grid. The case follows one tap
// from the grid into the database, the new row, the donated intent and the analytics event, then
// moves the clock to see the row redrawn.
TEST_F(ActivitiesTest, TappingATypeStartsAnActivityWhoseRowTimerFollowsTheClock) {
  newType("Reading");
  newType("Work");
  show();
  ASSERT_EQ(table().numberOfRowsInSection(0), 0);
  EXPECT_EQ(screen->heightForHeaderInSection(table(), 0), 0);  // no current activities: no header
  ASSERT_EQ(table().numberOfRowsInSection(1), 1);              // two types, four a row

  // tapType gives false when no enabled grid button carries the name, so the assertion also proves
  // that the type is on show.
  ASSERT_TRUE(tapType("Reading"));

  // Stored as a running activity of the type, written by this device.
  ASSERT_EQ(number("SELECT count(*) FROM logs WHERE state = 1 AND is_deleted = 0"), 1);
  // DEVICE-1 is the userDeviceId that changeUser gives the user, and SetUp has already called it
  // by this point.
  EXPECT_EQ(number("SELECT count(*) FROM logs WHERE modified_by = 'DEVICE-1'"), 1);
  ASSERT_EQ(rowNames(), std::vector<std::string>{"Reading"});
  Ref<CurrentActivityItem> item = row(0);
  EXPECT_EQ(item->majorTimerLabel->text, "00:00");
  EXPECT_EQ(item->majorTimerSecondsLabel->text, "00");
  EXPECT_FALSE(item->pauseButton->hidden);
  EXPECT_TRUE(item->resumeButton->hidden);
  EXPECT_EQ(donatedNames(), std::vector<std::string>{"Kickvane"});
  auto kick =
      std::dynamic_pointer_cast<siri::Kickvane>(Interaction::donatedInteractions()[0].intent());
  // The intent carries the name of the tapped type, not just the fact that something started.
  EXPECT_EQ(kick->type, "Reading");
  ASSERT_FALSE(UsageAnalytics::second().events().empty());
  EXPECT_EQ(UsageAnalytics::second().events().back().name, "startActivity");

  // The screen's one-second tick redraws the row from the pinned clock.
  letTimePass(3725);
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The major label shows hours and minutes, and
  // the seconds have a label of their own.
  EXPECT_EQ(row(0)->majorTimerLabel->text, "01:02");
  EXPECT_EQ(row(0)->majorTimerSecondsLabel->text, "05");

  // Out of sight the tick stops.
  screen->viewWillDisappear(false);
  // The timer has to be gone, not merely ignored: the next 60 seconds would otherwise move the
  // label to 01:03. TearDown calls viewWillDisappear again, so a second call must do no harm.
  EXPECT_EQ(screen->activityTimer, nullptr);
  letTimePass(60);
  EXPECT_EQ(row(0)->majorTimerLabel->text, "01:02");
}

// Takes one activity through start, pause, resume and stop, checking after each tap the stored
// state, the intervals and which of the two buttons shows.
TEST_F(ActivitiesTest, RowControlsPauseResumeAndStop) {
  // With no minimum duration, no part of the activity is dropped for being short, so the interval
  // counts below depend on the taps alone.
  changeUser([](User& u) { u.activityMinDuration = ActivityMinDurationNone; });
  newType("Reading");
  show();
  ASSERT_TRUE(tapType("Reading"));
  letTimePass(600);

  row(0)->pauseButton->tap();
  EXPECT_EQ(number("SELECT state FROM logs"), ActivityState::kPaused);
  // Pausing closes the running part: the 600 seconds so far become the first stored interval.
  EXPECT_EQ(number("SELECT count(*) FROM time_intervals WHERE is_deleted = 0"), 1);
  ASSERT_EQ(table().numberOfRowsInSection(0), 1);
  EXPECT_TRUE(row(0)->pauseButton->hidden);
  EXPECT_FALSE(row(0)->resumeButton->hidden);
  EXPECT_EQ(row(0)->majorTimerLabel->text, "00:10");
  letTimePass(300);  // a paused timer stands still
  EXPECT_EQ(row(0)->majorTimerLabel->text, "00:10");

  row(0)->resumeButton->tap();
  EXPECT_EQ(number("SELECT state FROM logs"), ActivityState::kRunning);
  letTimePass(120);
  // 600 seconds before the pause plus 120 after it make 12 minutes. The 300 paused seconds must
  // not count, or the label would read 00:17.
  EXPECT_EQ(row(0)->majorTimerLabel->text, "00:12");

  row(0)->stopButton->tap();
  EXPECT_EQ(number("SELECT state FROM logs"), ActivityState::kStopped);
  // Stopping closes the part begun by the resume, which gives the second interval.
  EXPECT_EQ(number("SELECT count(*) FROM time_intervals WHERE is_deleted = 0"), 2);
  EXPECT_EQ(table().numberOfRowsInSection(0), 0);
  // Each control donates one intent, in the order of the taps. The start appears under the name
  // Kickvane.
  EXPECT_EQ(donatedNames(),
            (std::vector<std::string>{"Kickvane", "PauseIntent", "ResumeIntent", "StopIntent"}));
}

TEST_F(ActivitiesTest, ConfirmationsAskFirstAndCancelChangesNothing) {
  // Turns the confirmation back on, since SetUp switches it off for every case.
  changeUser([](User& u) {
    u.warnOnStartStopActivity = true;
    u.actionOnStartNewActivity = ActionOnStartNewActivityStop;
  });
  newType("Reading");
  newType("Work");
  show();

  // Nothing runs: the plain question even though the rule would stop others.
  ASSERT_TRUE(tapType("Reading"));
  ASSERT_NE(shownAlert(), nullptr);
  EXPECT_EQ(shownAlert()->message, "Are you sure you want to start the activity?");
  ASSERT_TRUE(shownAlert()->answer("Cancel"));
  // The count has no filter on state or deletion, so a cancelled start must not leave even a
  // deleted row behind.
  EXPECT_EQ(number("SELECT count(*) FROM logs"), 0);
  ASSERT_TRUE(tapType("Reading"));
  ASSERT_TRUE(shownAlert()->answer("Start"));
  ASSERT_EQ(number("SELECT count(*) FROM logs WHERE state = 1"), 1);

  // Reading now runs and the rule would stop it, so the question changes to name that effect as
  // well.
  ASSERT_TRUE(tapType("Work"));
  EXPECT_EQ(shownAlert()->message,
            "Are you sure you want to pause/stop running activities and start this one?");
  ASSERT_TRUE(shownAlert()->answer("Cancel"));

  row(0)->stopButton->tap();
  EXPECT_EQ(shownAlert()->message, "Are you sure you want to stop the activity?");
  ASSERT_TRUE(shownAlert()->answer("Cancel"));
  // One running row covers both cancelled questions: two would mean that Work had started, none
  // that Reading had been stopped.
  EXPECT_EQ(number("SELECT count(*) FROM logs WHERE state = 1"), 1);
  row(0)->stopButton->tap();
  ASSERT_TRUE(shownAlert()->answer("Stop"));
  EXPECT_EQ(table().numberOfRowsInSection(0), 0);
}

// Runs the same scene for each rule: one activity is already running, a type is tapped, and the
// state of the earlier activity is compared with the table.
TEST_F(ActivitiesTest, StartRuleStopsPausesOrKeepsTheRunningActivities) {
  struct Case {
    int rule;
    bool pauses;
    int32_t otherState;  // the running activity after the new start
  };
  const Case cases[] = {
      {ActionOnStartNewActivityNone, true, ActivityState::kRunning},
      {ActionOnStartNewActivityStop, true, ActivityState::kStopped},
      {ActionOnStartNewActivityPause, true, ActivityState::kPaused},
      {ActionOnStartNewActivityPause, false, ActivityState::kStopped},  // pauses off: stops
  };
  Ref<LogCategory> reading = newType("Reading");
  newType("Work");
  for (const Case& c : cases) {
    // Adds the rule and the pause setting to the message of a failed check, as all cases share the
    // same lines.
    SCOPED_TRACE(testing::Message() << "rule " << c.rule << " pauses " << c.pauses);
    exec("DELETE FROM time_intervals");
    exec("DELETE FROM logs");
    // The rows were removed by plain SQL, without the service knowing, so its cache is emptied
    // before the next start.
    logs().cleanCache();
    changeUser([&](User& u) {
      u.actionOnStartNewActivity = c.rule;
      u.pauseEnabled = c.pauses;
      u.activityMinDuration = ActivityMinDurationNone;
    });
    // Started under another device's id, so a later DEVICE-1 in modified_by can come only from the
    // write made by the start rule.
    Ref<TimeLog> first = logs().startForCategory(reading, std::string("OTHER-DEVICE"));
    // Builds a new screen for each case, after the first activity exists, so that activity is part
    // of what the screen loads.
    show();
    letTimePass(60);
    ASSERT_TRUE(tapType("Work"));
    // Looks the activity up by guid because the new Work activity is in the same table by now.
    EXPECT_EQ(number("SELECT state FROM logs WHERE guid = ?", {*first->guid}), c.otherState);
    if (c.otherState != ActivityState::kRunning) {  // this device wrote the change
      EXPECT_EQ(number("SELECT count(*) FROM logs WHERE guid = ? AND modified_by = 'DEVICE-1'",
                       {*first->guid}),
                1);
    }
    EXPECT_EQ(rowNames()[0], "Work");  // the new activity runs and leads the list
  }
}

// The running part lasts 5 seconds against a minimum of 10, so the rule drops the activity instead
// of keeping it as stopped.
TEST_F(ActivitiesTest, ShortRunningPartIsDroppedByTheStartRule) {
  changeUser([](User& u) {
    u.actionOnStartNewActivity = ActionOnStartNewActivityStop;
    u.activityMinDuration = ActivityMinDuration10Seconds;
  });
  newType("Reading");
  newType("Work");
  show();
  ASSERT_TRUE(tapType("Reading"));
  letTimePass(5);
  ASSERT_TRUE(tapType("Work"));
  // The 5-second activity had no earlier interval: it is gone.
  EXPECT_EQ(rowNames(), std::vector<std::string>{"Work"});
  // Counting rows not marked deleted leaves open whether the dropped activity is flagged or
  // removed.
  EXPECT_EQ(number("SELECT count(*) FROM logs WHERE is_deleted = 0"), 1);
}

// Tapping a type that has a paused activity either resumes that activity or starts another,
// depending on the auto-resume switch. The start rule applies to the other running activity in
// both settings.
TEST_F(ActivitiesTest, AutoResumeResumesThePausedActivityOfTheTappedType) {
  changeUser([](User& u) {
    u.actionOnStartNewActivity = ActionOnStartNewActivityPause;
    u.activityMinDuration = ActivityMinDurationNone;
  });
  Ref<LogCategory> reading = newType("Reading");
  newType("Work");
  show();
  ASSERT_TRUE(tapType("Reading"));
  letTimePass(60);
  ASSERT_TRUE(tapType("Work"));  // Reading is paused by the rule
  // State 2 is paused, as state 1 in the other queries is running.
  ASSERT_EQ(number("SELECT count(*) FROM logs WHERE state = 2"), 1);
  letTimePass(60);

  // The switch lives in the user defaults, not in the user record, and is set while the screen is
  // already up, so the tap has to see the current value.
  UserDefaults::standardUserDefaults().setBool(true, ActivitiesController::kAutoResumeKey);
  ASSERT_TRUE(tapType("Reading"));
  // No new activity: Reading runs again and Work is paused in its turn.
  EXPECT_EQ(number("SELECT count(*) FROM logs"), 2);
  EXPECT_EQ(number("SELECT state FROM logs WHERE category_guid = ?", {*reading->guid}),
            ActivityState::kRunning);
  EXPECT_EQ(number("SELECT count(*) FROM logs WHERE state = 2"), 1);
  EXPECT_EQ(donatedNames().back(), "ResumeIntent");
  // The resumed activity moves to the front of the list, although Work was started later.
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"Reading", "Work"}));

  // With the switch off a second activity of the type starts.
  UserDefaults::standardUserDefaults().setBool(false, ActivitiesController::kAutoResumeKey);
  // Work is paused at this point, so with the switch on this tap would resume it and the count
  // would stay at 2.
  ASSERT_TRUE(tapType("Work"));
  EXPECT_EQ(number("SELECT count(*) FROM logs"), 3);
}

// The tree is Projects holding Alpha, the archived Old and the group Inner, which holds Beta;
// Reading stands at the top level. The case goes down two levels, climbs back, then loses a parent
// and finally turns groups off.
TEST_F(ActivitiesTest, GroupsOpenInPlaceAndTheBackButtonClimbsOut) {
  changeUser([](User& u) { u.activityTabShowGroups = true; });
  Ref<LogCategory> outer = newGroup("Projects");
  newType("Alpha", outer->guid);
  Ref<LogCategory> archived = newType("Old", outer->guid);
  archived->archived = true;
  Error error;
  ASSERT_TRUE(types().saveOrUpdate(archived, &error));
  Ref<LogCategory> inner = newGroup("Inner", outer->guid);
  newType("Beta", inner->guid);
  newType("Reading");
  show();

  ASSERT_NE(gridButton("Projects"), nullptr);
  EXPECT_EQ(gridButton("Alpha"), nullptr);
  // The 2 stands for Alpha and Inner. Beta sits one level deeper and does not add to it.
  EXPECT_EQ(gridButton("Projects")->countLabel->text, "2");  // the archived member is not counted

  ASSERT_TRUE(tapType("Projects"));
  ASSERT_NE(screen->currentGroup, nullptr);
  auto firstRow =
      std::dynamic_pointer_cast<SelectCategoryViewCell>(table().cellForRowAtIndexPath({1, 0}));
  ASSERT_TRUE(firstRow->buttons[0]->enabled);  // the back button, without a label
  EXPECT_EQ(firstRow->buttons[0]->categoryLabel->text, "");
  EXPECT_EQ(firstRow->buttons[0]->categoryImageView->center().y, 40);
  EXPECT_NE(gridButton("Alpha"), nullptr);
  EXPECT_EQ(gridButton("Old"), nullptr);        // archived types never show
  EXPECT_FALSE(firstRow->buttons[3]->enabled);  // back, Alpha, Inner: the rest stays cleared

  ASSERT_TRUE(tapType("Inner"));
  // The row is fetched again after the group changed, and the assertion around the assignment
  // stops the case if the cast gives null.
  ASSERT_TRUE(firstRow = std::dynamic_pointer_cast<SelectCategoryViewCell>(
                  table().cellForRowAtIndexPath({1, 0})));
  ASSERT_TRUE(firstRow->buttons[0]->tap());  // back to the enclosing group
  EXPECT_EQ(screen->currentGroup->guid, outer->guid);

  // A pause keeps the grid where it is; a change of the types brings it back to the top.
  ASSERT_TRUE(tapType("Alpha"));
  EXPECT_EQ(screen->currentGroup->guid, outer->guid);
  ASSERT_TRUE(tapType("Inner"));
  // Deleting the row and emptying the cache leaves Inner with a parent guid that leads nowhere.
  // Back must then fall through to the top level, where currentGroup is null.
  exec("DELETE FROM categories WHERE guid = ?", {*outer->guid});  // the parent vanished
  types().cleanCache();
  firstRow =
      std::dynamic_pointer_cast<SelectCategoryViewCell>(table().cellForRowAtIndexPath({1, 0}));
  ASSERT_TRUE(firstRow->buttons[0]->tap());
  EXPECT_EQ(screen->currentGroup, nullptr);

  // Plain types only: no groups, every type at one level.
  changeUser([](User& u) { u.activityTabShowGroups = false; });
  // Posting the notification makes the open screen take up the changed setting without being shown
  // again.
  NotificationCenter::defaultCenter().post(kGlobalSettingsChangedNotification);
  EXPECT_EQ(gridButton("Inner"), nullptr);
  EXPECT_NE(gridButton("Reading"), nullptr);
}

TEST_F(ActivitiesTest, RowTapOpensTheEditorOrTheStartDateEditor) {
  newType("Reading");
  show();
  ASSERT_TRUE(tapType("Reading"));
  ASSERT_TRUE(table().tapRow({0, 0}));
  EXPECT_EQ(nav->topViewController()->kind(), "EditActivityController");
  // Returns to the Activities screen, so that the next topViewController is the controller opened
  // by the second tap.
  nav->popViewControllerAnimated(false);

  // Advanced tap on a running activity: its start date. The activity has an interval ending at
  // 10:00, so a start before that is refused and nothing changes.
  changeUser([](User& u) {
    u.cellTapStyle = CellTapStyleAdvanced;
    u.activityMinDuration = ActivityMinDurationNone;
  });
  letTimePass(3600);
  // Pausing and resuming at the same instant closes the first hour as an interval and leaves the
  // activity running, with its current part starting where that interval ends.
  row(0)->pauseButton->tap();
  row(0)->resumeButton->tap();
  // Read after the resume, so this is the start of the current part, not of the first hour.
  const Date started = *screen->timeLogs[0]->startDate;
  ASSERT_TRUE(table().tapRow({0, 0}));
  auto editor = std::dynamic_pointer_cast<EditDateController>(nav->topViewController());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->date, started);
  // Half an hour earlier falls inside the stored hour, so the two parts would overlap.
  editor->selectDateBlock(started.dateByAddingTimeInterval(-1800));
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownAlert()->message, "You have intersecting intervals in current time log");
  ASSERT_TRUE(shownAlert()->answer("Close"));
  EXPECT_EQ(*logs().currentActivities()[0]->startDate, started);

  // A zero offset picks the same instant, the boundary where the start touches the end of the
  // interval. The stored start must come out equal.
  editor->selectDateBlock(started.dateByAddingTimeInterval(-0.0));
  EXPECT_EQ(*logs().currentActivities()[0]->startDate, started);
}

// The start rule and the stop rule are set apart from each other. The prompt is a
// CommentController inside a navigation controller shown modally, and the case answers it by
// calling its handler directly.
TEST_F(ActivitiesTest, CommentPromptFollowsTheRuleAndWritesOnlyChanges) {
  changeUser([](User& u) { u.activityMinDuration = ActivityMinDurationNone; });
  // Both types are made before the rules, as the rules refer to them by guid.
  Ref<LogCategory> reading = newType("Reading");
  Ref<LogCategory> work = newType("Work");
  changeUser([&](User& u) {
    // "All except Work": the prompt opens for Reading only.
    u.commentOnStartCategoryRule = std::make_shared<CategoryRule>();
    u.commentOnStartCategoryRule->ruleType = CategoryRuleTypeAllExceptList;
    u.commentOnStartCategoryRule->ruleTypeCategories = {*work->guid};
    u.commentOnStopCategoryRule = std::make_shared<CategoryRule>();
    u.commentOnStopCategoryRule->ruleType = CategoryRuleTypeFromList;
    u.commentOnStopCategoryRule->ruleTypeCategories = {*reading->guid};
  });
  show();
  ASSERT_TRUE(tapType("Work"));
  EXPECT_EQ(nav->presentedViewController(), nullptr);

  ASSERT_TRUE(tapType("Reading"));
  auto modal = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
  ASSERT_NE(modal, nullptr);
  auto comment = std::dynamic_pointer_cast<CommentController>(modal->topViewController());
  ASSERT_NE(comment, nullptr);
  const int64_t writesBefore =
      number("SELECT updated_on FROM logs WHERE category_guid = ?", {*reading->guid});
  comment->editCommentHandler("");  // empty over empty: nothing written
  // The prompt closes even when there is nothing to write.
  EXPECT_EQ(nav->presentedViewController(), nullptr);
  EXPECT_EQ(number("SELECT updated_on FROM logs WHERE category_guid = ?", {*reading->guid}),
            writesBefore);

  letTimePass(120);
  // Finds the row by name, so the case does not depend on which of the two activities leads the
  // list.
  const int readingRow = rowNames()[0] == "Reading" ? 0 : 1;
  row(readingRow)->stopButton->tap();
  modal = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
  ASSERT_NE(modal, nullptr);
  std::dynamic_pointer_cast<CommentController>(modal->topViewController())
      ->editCommentHandler("Chapter 3");
  EXPECT_EQ(nav->presentedViewController(), nullptr);
  // Reads the activity through the DAO by guid, so the check is on the stored text and not on the
  // object the screen holds.
  auto stored = dao->timeLogByGUIDIncludingDeleted(*logs().logsForCategory(reading)[0]->guid);
  EXPECT_EQ(stored->comment, "Chapter 3");
}

// At 20 seconds against a minimum of one minute, the stop drops the activity. The stop rule covers
// Reading, yet no activity is left to take a comment, so the prompt must stay closed.
TEST_F(ActivitiesTest, StopThatDropsAShortActivityOpensNoCommentPrompt) {
  Ref<LogCategory> reading = newType("Reading");
  changeUser([&](User& u) {
    u.activityMinDuration = ActivityMinDuration1Minute;
    u.commentOnStopCategoryRule = std::make_shared<CategoryRule>();  // all types
  });
  show();
  ASSERT_TRUE(tapType("Reading"));
  letTimePass(20);
  row(0)->stopButton->tap();
  EXPECT_EQ(number("SELECT count(*) FROM logs WHERE is_deleted = 0"), 0);
  EXPECT_EQ(nav->presentedViewController(), nullptr);
}

TEST_F(ActivitiesTest, GridFollowsTheDeviceAndRowsReachTheDelegate) {
  // Nine types fill rows of 4, 4 and 1 on the phone, rows of 6 and 3 on the upright tablet.
  for (int i = 0; i < 9; ++i) newType("Type " + std::to_string(i));
  show();
  EXPECT_EQ(screen->itemsPerRow(), 4u);
  EXPECT_EQ(table().numberOfRowsInSection(1), 3);
  // The last row holds one type; its other buttons are cleared and report no tap.
  auto last =
      std::dynamic_pointer_cast<SelectCategoryViewCell>(table().cellForRowAtIndexPath({1, 2}));
  ASSERT_EQ(last->buttons.size(), 4u);
  EXPECT_TRUE(last->buttons[0]->enabled);
  EXPECT_FALSE(last->buttons[1]->tap());

  ui::Screen::mainScreen().configure(ui::Size{768, 1024}, 2, ui::UserInterfaceIdiom::Pad);
  // The rotation callback tells the screen the new orientation, from which it works out how many
  // buttons go in a row.
  screen->willRotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait, 0);
  EXPECT_EQ(screen->itemsPerRow(), 6u);
  EXPECT_EQ(table().numberOfRowsInSection(1), 2);
  screen->willRotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft, 0);
  EXPECT_EQ(screen->itemsPerRow(), 7u);
  auto first =
      std::dynamic_pointer_cast<SelectCategoryViewCell>(table().cellForRowAtIndexPath({1, 0}));
  EXPECT_EQ(first->buttons.size(), 7u);
  // Reusing a row for a narrower grid drops the extra button.
  screen->toOrientation = ui::InterfaceOrientation::Portrait;
  // Even an empty list of categories leaves a full row of buttons: the width follows the grid, not
  // the number of types.
  first->setupWithCategories({}, {1, 0});
  EXPECT_EQ(first->buttons.size(), 6u);
  EXPECT_EQ(SelectCategoryViewCell::buttonHeight(), 80);
  // The main screen is shared, so it is set back to phone size for the cases that run after this
  // one.
  ui::Screen::mainScreen().configure(ui::Size{375, 667}, 2, ui::UserInterfaceIdiom::Phone);
}

TEST_F(ActivitiesTest, ScreenDumpShowsTheTitleRowsAndTimers) {
  newType("Reading");
  show();
  ASSERT_TRUE(tapType("Reading"));
  letTimePass(75);
  const std::string dump = ui::ScreenDump::dump(*window);
  EXPECT_NE(dump.find("Activities"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Reading"), std::string::npos) << dump;
  // 75 seconds give 00:01 in the hours and minutes label; the remaining 15 belong to the seconds
  // label. A failed check prints the whole dump.
  EXPECT_NE(dump.find("00:01"), std::string::npos) << dump;
}

}  // namespace
