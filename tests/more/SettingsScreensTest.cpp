// Every preference row of the settings screens: the change goes through the row, survives a
// fresh load of the settings, and announces itself exactly where it should.
#include <functional>
#include <memory>

#include "Classes/Model/CategoryRule.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/UI/More/Settings/ActivitySettingsController.h"
#include "Classes/UI/More/Settings/ActivityTypeSettingsController.h"
#include "Classes/UI/More/Settings/AdvancedSettingsController.h"
#include "Classes/UI/More/Settings/CategoryRulePicker.h"
#include "Classes/UI/More/Settings/GoalSettingsController.h"
#include "Classes/UI/More/Settings/HistorySettingsController.h"
#include "Classes/UI/More/Settings/ReportSettingsController.h"
#include "Classes/UI/More/Settings/WarningSettingsController.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/SharedInstances.h"
#include "tests/more/MoreTestSupport.h"

namespace {

// One preference row with the change to make and the result to expect. The name becomes part of
// the test's name, so it has to be unique and made of letters, digits or underscores.
struct RowCase {
  std::string name;
  // A factory rather than a screen, because the table is built when the tests are registered,
  // while the screen has to be created inside the running test, after its user is saved.
  std::function<Ref<SettingsTableController>()> screen;
  std::string title;
  int choice;  // the list row to pick; -1 flips the row's switch
  // Has to be false for the user the test starts with and true after the change; the test checks
  // both sides.
  std::function<bool(const User&)> stored;
  int settingsPosts;  // "GlobalSettingsChangedNotification" posts expected
};

// Wraps the construction in a function; no screen exists until the test calls it.
template <class T>
std::function<Ref<SettingsTableController>()> make() {
  return [] { return std::make_shared<T>(); };
}

const std::vector<RowCase>& rowCases() {
  using A = ActivitySettingsController;
  // The choice is a position in the list and need not equal the stored value: row 5 of "Time
  // picker interval" stores 30, row 3 of "CSV duration format" stores 5, and row 0 of "Week starts
  // on" stores 1. Predicates with a negation belong to preferences that start out on, so flipping
  // or picking turns them off. A new row needs a choice that differs from its default.
  static const std::vector<RowCase> cases{
      {"AutoLock", make<A>(), "Display auto-lock", -1,
       [](const User& u) { return !u.lockActivitiesScreen; }, 0},
      {"MajorTimer", make<A>(), "Major timer", 1, [](const User& u) { return u.timerType == 1; },
       1},
      {"ActionOnStart", make<A>(), "Action on start", 0,
       [](const User& u) { return u.actionOnStartNewActivity == 0; }, 0},
      {"ActivitiesShowTypes", make<A>(), "Activities", 1,
       [](const User& u) { return !u.activityTabShowGroups; }, 1},
      {"EditField", make<A>(), "Default edit field", 1,
       [](const User& u) { return u.timeIntervalEditField == 1; }, 0},
      {"MinDuration", make<A>(), "Min. activity duration", 3,
       [](const User& u) { return u.activityMinDuration == 3; }, 0},
      {"HistoryList", make<HistorySettingsController>(), "History list", 1,
       [](const User& u) { return u.historyViewType == 1; }, 1},
      {"PieChart", make<HistorySettingsController>(), "Pie chart", 1,
       [](const User& u) { return !u.pieChartShowGroups; }, 1},
      {"Shake", make<HistorySettingsController>(), "Switch on shake", 2,
       [](const User& u) { return u.historyShake == 2; }, 1},
      {"WarnStartStop", make<WarningSettingsController>(), "Activity status change", -1,
       [](const User& u) { return !u.warnOnStartStopActivity; }, 0},
      {"WarnRemove", make<WarningSettingsController>(), "Delete in History", -1,
       [](const User& u) { return !u.warnOnHistoryRemove; }, 0},
      {"GoalInfo", make<GoalSettingsController>(), "Display on activities", -1,
       [](const User& u) { return !u.goalInfoOnActivitiesTab; }, 1},
      {"ColorPicker", make<ActivityTypeSettingsController>(), "Color picker", 1,
       [](const User& u) { return u.colorPickerType == 1; }, 0},
      {"TapStyle", make<AdvancedSettingsController>(), "Tap on history or running activity", 1,
       [](const User& u) { return u.cellTapStyle == 1; }, 1},
      {"PickerStep", make<AdvancedSettingsController>(), "Time picker interval", 5,
       [](const User& u) { return u.timePickerPrecision == 30; }, 0},
      {"WeekStart", make<AdvancedSettingsController>(), "Week starts on", 0,
       [](const User& u) { return u.firstDayOfWeek == 1; }, 0},
      {"Precision", make<AdvancedSettingsController>(), "Precision", 1,
       [](const User& u) { return u.timePrecision == 1; }, 1},
      {"AutoBackup", make<AdvancedSettingsController>(), "Automatic backup", 0,
       [](const User& u) { return u.automaticBackup == 0; }, 0},
      {"FullPath", make<AdvancedSettingsController>(), "Show full path to activity type", -1,
       [](const User& u) { return u.fullPath; }, 0},
      {"CsvDuration", make<ReportSettingsController>(), "CSV duration format", 3,
       [](const User& u) { return u.csvDurationFormat == 5; }, 0},
      {"CsvYear", make<ReportSettingsController>(), "Show year in CSV", -1,
       [](const User& u) { return u.showYear; }, 0},
      {"CsvHierarchy", make<ReportSettingsController>(), "Show hierarchy in CSV", -1,
       [](const User& u) { return u.showGroupPath; }, 0},
  };
  return cases;
}

// Joins the window and row helpers of MoreTest with a RowCase as the parameter.
class SettingsRowTest : public MoreTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(SettingsRowTest, ChangeThroughTheRowIsStoredAndAnnouncedAsSpecified) {
  const RowCase& c = GetParam();
  // An installation past its first start (before it, taps are always simple).
  Ref<User> installed = user();
  installed->runBefore = true;
  // Saved before the screen is built and before the counter starts, so the screen sees this user
  // and the save itself is not counted.
  UserService::sharedInstance().updateUser(installed);
  auto screen = show(c.screen());
  // Starts after the screen has loaded, so that what it counts comes from the row change.
  Counter posts(kGlobalSettingsChangedNotification);
  // Without this guard a choice equal to the default would pass even if the row did nothing.
  ASSERT_FALSE(c.stored(*user())) << "the case must change the stored value";
  if (c.choice < 0) {
    ASSERT_TRUE(flip(*screen, c.title));
  } else {
    ASSERT_TRUE(pick(*screen, c.title, c.choice));
    EXPECT_EQ(nav->topViewController(), screen);  // the list closed itself
  }
  // A count of 0 is as much a requirement as 1: those rows have to stay silent, and a double post
  // fails too.
  EXPECT_EQ(posts.count, c.settingsPosts);
  // A fresh load from storage, as after a restart.
  SharedInstances::resetAll();
  // Asks the service for the user again instead of using the earlier reference, which could still
  // hold the change in memory without it having been saved.
  EXPECT_TRUE(c.stored(*UserService::sharedInstance().user()));
}

// Names the tests after their cases, ending in "/AutoLock" for instance, instead of by number.
INSTANTIATE_TEST_SUITE_P(Rows, SettingsRowTest, ::testing::ValuesIn(rowCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(MoreTest, ValuesOutsideTheListsTickNothingAndShowWhatTheyMean) {
  // Gives three preferences values that their lists do not offer: 2 for the start action while
  // pauses are off, 5 for the shake and 7 for the minimum duration.
  Ref<User> u = user();
  u->actionOnStartNewActivity = 2;
  u->pauseEnabled = false;
  u->historyShake = 5;
  u->activityMinDuration = 7;
  UserService::sharedInstance().updateUser(u);

  auto activities = show(std::make_shared<ActivitySettingsController>());
  EXPECT_EQ(detailOf(*activities, "Action on start"), "Stop");
  auto list = openList(*activities, "Action on start");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->values.size(), 2u);  // no Pause while pauses are off
  // With pauses off a stored 2 is treated as "Stop", so the detail text and the ticked row agree.
  EXPECT_EQ(list->selectedIndex, 1);
  list->tableView->tapRow({0, 0});
  EXPECT_EQ(user()->actionOnStartNewActivity, 0);

  // No list row stands for 7, so the detail shows the bare number and the list ticks nothing,
  // which is index -1.
  EXPECT_EQ(detailOf(*activities, "Min. activity duration"), "7");
  list = openList(*activities, "Min. activity duration");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->selectedIndex, -1);
  // Nothing was picked, so the list is still open and has to be popped by hand before the next
  // screen is pushed.
  nav->popViewControllerAnimated(false);

  // Pushed onto the existing stack, because show() would replace it; the table therefore has to be
  // loaded here.
  auto history = std::make_shared<HistorySettingsController>();
  nav->pushViewController(history, false);
  history->tableView->ensureLoaded();
  EXPECT_EQ(detailOf(*history, "Switch on shake"), "Off");
  list = openList(*history, "Switch on shake");
  ASSERT_TRUE(list);
  // A stored 5 reads as "Off", which is row 2 of this list.
  EXPECT_EQ(list->selectedIndex, 2);
  // Picking the ticked row saves and posts nothing.
  Counter posts(kGlobalSettingsChangedNotification);
  list->tableView->tapRow({0, 2});
  EXPECT_EQ(posts.count, 0);
  // Had the tap been saved, the value would now be 2, as in the "Shake" case above. The odd value
  // stays because the row was already ticked.
  EXPECT_EQ(user()->historyShake, 5);
}

TEST_F(MoreTest, CommentRuleRowsShowTheRuleAndTakeThePickersResult) {
  // Filled by the factory below, so the test can look at the rule handed to the picker and later
  // answer in the picker's place.
  CategoryRulePicker::SaveHandler save;
  Ref<CategoryRule> shown;
  CategoryRulePicker::setFactory([&](const Ref<CategoryRule>& rule, bool hideArchived,
                                     CategoryRulePicker::SaveHandler onSave) {
    EXPECT_TRUE(hideArchived);
    shown = rule;
    save = std::move(onSave);
    return std::make_shared<SelectValueViewController>();
  });
  // Comes after setFactory(), so that tapping the row runs the test's factory, which returns a
  // plain list screen in place of the picker.
  auto screen = show(std::make_shared<ActivitySettingsController>());
  EXPECT_EQ(detailOf(*screen, "Comment on stop"), "Off");  // a new installation lists no type
  screen->tableView->tapRow(pathOf(*screen, "Comment on stop"));
  // Proves that the tap reached the factory; calling an empty handler below would throw.
  ASSERT_TRUE(save);
  EXPECT_EQ(shown->ruleType, CategoryRuleTypeFromList);

  auto all = std::make_shared<CategoryRule>();
  all->ruleType = CategoryRuleTypeAllExceptList;
  // Plays the part of a person saving in the picker.
  save(all);
  // The factory refers to local variables of this test, so it is removed before they go out of
  // scope.
  CategoryRulePicker::setFactory(nullptr);
  SharedInstances::resetAll();
  EXPECT_EQ(UserService::sharedInstance().user()->commentOnStopCategoryRule->ruleType,
            CategoryRuleTypeAllExceptList);
  // The start rule keeps its own value, which shows that the stop row did not write to its
  // neighbour.
  EXPECT_EQ(UserService::sharedInstance().user()->commentOnStartCategoryRule->ruleType,
            CategoryRuleTypeFromList);
}

}  // namespace
