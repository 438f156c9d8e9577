// The More tab's rows and upgrade offer, the theme choice, the language and pause rows, the
// custom CSV pattern, and the reminder screens.
#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/CategoryRule.h"
#include "Classes/Model/NotifySettings.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/NotifyService.h"
#include "Classes/UI/More/Settings/AdvancedSettingsController.h"
#include "Classes/UI/More/Settings/MoreViewCell.h"
#include "Classes/UI/More/Settings/NotifySettingsController.h"
#include "Classes/UI/More/Settings/ReportSettingsController.h"
#include "Classes/UI/More/Settings/SMoreController.h"
#include "Classes/UI/More/Settings/SelectCustomFormatController.h"
#include "Classes/UI/More/Settings/SelectDayHoursController.h"
#include "Classes/UI/More/Settings/SelectHoursCell.h"
#include "Classes/UI/More/Settings/SettingsController.h"
#include "Classes/UI/More/Settings/UpgradeOfferController.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Screen.h"
#include "tests/more/MoreTestSupport.h"
#include "theme/ApplicationTheme.h"

namespace {

// Names in the order they were recorded. The list grows through a test, so each comparison has to
// name everything recorded so far.
std::vector<std::string> eventNames() {
  std::vector<std::string> names;
  for (const auto& e : UsageAnalytics::first().events()) names.push_back(e.name);
  return names;
}

// Section 0 holds the upgrade offer and section 1 the screens. Row 1 stands for whichever of goals
// and types is not on the third tab, so both stay reachable.
TEST_F(MoreTest, MoreTabListsEightScreensAndFollowsTheThirdTabAndTheTheme) {
  auto more = show(std::make_shared<SMoreController>());
  EXPECT_FALSE(more->hidesBottomBarWhenPushed);
  EXPECT_EQ(more->tableView->numberOfRowsInSection(0), 0);  // no upgrade offer by default
  ASSERT_EQ(more->tableView->numberOfRowsInSection(1), 8);
  EXPECT_EQ(more->moreItems[0].title, "Synchronization");
  EXPECT_EQ(more->moreItems[0].icon, "iconSync_ios7.png");  // a flat theme
  EXPECT_EQ(more->moreItems[1].controller, "GoalsController");
  EXPECT_EQ(more->heightForRowAtIndexPath(*more->tableView, {1, 0}), 52);

  Ref<User> u = user();
  u->thirdTab = ThirdTabTypeGoals;
  UserService::sharedInstance().updateUser(u);
  // The list was built before the save and keeps its old row. Only the theme change rebuilds it,
  // and that picks up the new third tab together with the other icon set.
  EXPECT_EQ(more->moreItems[1].controller, "GoalsController");  // saving posts nothing
  ApplicationTheme::changeTheme("Default");                     // an older theme
  // Checked again after the rebuild, because rows are indexed right below and must not have been
  // added twice.
  ASSERT_EQ(more->moreItems.size(), 8u);
  EXPECT_EQ(more->moreItems[1].title, "Types");
  EXPECT_EQ(more->moreItems[1].controller, "CategoriesController");
  EXPECT_EQ(more->moreItems[0].icon, "iconSync.png");

  // The Settings row opens the settings screen.
  EXPECT_TRUE(more->tableView->tapRow({1, 4}));
  EXPECT_NE(std::dynamic_pointer_cast<SettingsController>(nav->topViewController()), nullptr);
}

TEST_F(MoreTest, UpgradeRowShowsOnlyWhenAskedAndTheOtherApplicationIsMissing) {
  // Both defaults are written before the controller exists, since the offer is decided, and its
  // first event recorded, while the screen is being shown.
  UserDefaults::standardUserDefaults().setBool(true, SMoreController::kShowUpgradeKey);
  UserDefaults::standardUserDefaults().setObject(Value(Value::Dictionary{{"plan", Value("a")}}),
                                                 SMoreController::kAnalyticsPropertiesKey);
  auto more = show(std::make_shared<SMoreController>());
  ASSERT_EQ(more->tableView->numberOfRowsInSection(0), 1);
  auto cell =
      std::dynamic_pointer_cast<MoreViewCell>(more->tableView->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->titleLabel->text, "Upgrade");
  EXPECT_EQ(cell->imageName, "iconReport_ios7.png");
  EXPECT_EQ(eventNames(), std::vector<std::string>{"show-upgrade"});

  // The offer is presented over the navigation stack, not pushed, so it is looked for as the
  // presented controller.
  more->tableView->tapRow({0, 0});
  auto offer = std::dynamic_pointer_cast<UpgradeOfferController>(nav->presentedViewController());
  ASSERT_TRUE(offer);
  ASSERT_EQ(UsageAnalytics::first().events().size(), 2u);
  // The stored properties travel with the click event, so an event can be tied to the plan it was
  // shown for.
  EXPECT_EQ(UsageAnalytics::first().events()[1].properties["plan"].asString(), "a");
  ui::Application::sharedApplication().registerInstalledScheme("itms-apps");  // the store
  ASSERT_TRUE(offer->actionButton);
  EXPECT_TRUE(offer->actionButton->tap());
  EXPECT_EQ(eventNames(),
            (std::vector<std::string>{"show-upgrade", "click-show-upgrade", "click-upgrade"}));
  EXPECT_EQ(ui::Application::sharedApplication().openedURLs(),
            std::vector<std::string>{SMoreController::kUpgradeStoreURL});
  // The button finishes the page: the sheet goes, and a second press opens nothing more.
  EXPECT_FALSE(nav->presentedViewController());
  // The local pointer keeps the page alive after it has left the screen, which makes the second
  // press possible at all.
  offer->actionButton->tap();
  EXPECT_EQ(ui::Application::sharedApplication().openedURLs().size(), 1u);

  // Once the other application is present there is nothing to offer, even with the stored flag
  // still on. initCells makes that decision again without a new controller.
  ui::Application::sharedApplication().registerInstalledScheme("corvella");
  more->initCells();
  EXPECT_EQ(more->tableView->numberOfRowsInSection(0), 0);
}

TEST_F(MoreTest, ThemeChoiceSavesTheNameAndAnnouncesItOnce) {
  auto settings = show(std::make_shared<SettingsController>());
  EXPECT_EQ(detailOf(*settings, "Theme"), "White iOS 7");
  EXPECT_EQ(detailOf(*settings, "Passcode Lock"), "Off");
  // Counting starts here, so posts made while the screen was being opened are left out.
  Counter themes(kThemeUpdatedNotification);
  auto list = openList(*settings, "Theme");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->title(), "Select theme");
  EXPECT_EQ(list->values, ApplicationTheme::availableThemeNames());
  EXPECT_EQ(list->selectedIndex, 6);
  // Choosing the current value must not post, as every theme post makes listening screens rebuild
  // themselves.
  list->tableView->tapRow({0, 6});  // the ticked one: nothing happens
  EXPECT_EQ(themes.count, 0);

  ASSERT_TRUE(pick(*settings, "Theme", 7));
  EXPECT_EQ(themes.count, 1);
  // Dropping the shared services forces the user to be read from storage, which shows that the
  // choice was saved and not just held in memory.
  SharedInstances::resetAll();
  EXPECT_EQ(UserService::sharedInstance().user()->theme, "Dark");
}

// A name that is no longer on offer is shown as it is stored and not replaced. The list then gets
// index -1, so no row looks chosen.
TEST_F(MoreTest, UnknownStoredThemeShowsItsNameAndTicksNothing) {
  Ref<User> u = user();
  u->theme = "Dark tweetbot";
  UserService::sharedInstance().updateUser(u);
  auto settings = show(std::make_shared<SettingsController>());
  EXPECT_EQ(detailOf(*settings, "Theme"), "Dark tweetbot");
  auto list = openList(*settings, "Theme");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->selectedIndex, -1);
}

// The choice is kept twice: as an array under the system's own key in the standard defaults, and
// as a plain string in the defaults shared by the application group. Both must change together, or
// the parts of the application would speak different languages.
TEST_F(MoreTest, LanguageChoiceWritesBothKeysAndSystemRemovesThem) {
  auto advanced = show(std::make_shared<AdvancedSettingsController>());
  Ref<UserDefaults> group = UserDefaults::initWithSuiteName(Home::kAppGroup);
  EXPECT_EQ(detailOf(*advanced, "Language"), "System");
  ASSERT_TRUE(pick(*advanced, "Language", 6));  // Spanish
  EXPECT_EQ(UserDefaults::standardUserDefaults().objectForKey("AppleLanguages"),
            Value(Value::Array{Value("es")}));
  EXPECT_EQ(group->stringForKey("language"), "es");
  EXPECT_EQ(detailOf(*advanced, "Language"), "es");
  // The warning is taken down before the list is opened again, so that the second choice starts
  // from a clear screen.
  ASSERT_NE(nav->presentedViewController(), nullptr);  // the restart warning
  nav->dismissViewControllerAnimated(false);
  auto list = openList(*advanced, "Language");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->selectedIndex, 6);
  // System removes the keys instead of writing a value, which hands the choice back to the device.
  list->tableView->tapRow({0, 0});  // System
  EXPECT_TRUE(UserDefaults::standardUserDefaults().objectForKey("AppleLanguages").isNull());
  EXPECT_TRUE(group->objectForKey("language").isNull());
  EXPECT_EQ(detailOf(*advanced, "Language"), "System");
}

TEST_F(MoreTest, PauseSwitchOffStopsPausedActivitiesAndAnnouncesTheChangeOnce) {
  LogService& logs = LogService::sharedInstance();
  Ref<LogCategory> type;
  user();  // the settings service hands the database to the other services
  CategoryService& types = CategoryService::sharedInstance();
  // Flattening yields groups as well as types, and an activity is started for a type, so groups
  // are passed over. The last type found is used; which one it is does not matter.
  for (const auto& item : types.flatten(types.categories()))
    if (item->kind() == ModelKind::LogCategory) type = item;
  ASSERT_TRUE(type);
  Ref<TimeLog> log = logs.startForCategory(type, std::nullopt);
  ASSERT_TRUE(log);
  // Gives the activity two minutes of recorded time before it is paused.
  ui::Application::sharedApplication().advanceTime(120);
  ASSERT_TRUE(logs.pause(log, 0));
  auto advanced = show(std::make_shared<AdvancedSettingsController>());
  // Both counters are made after the start and the pause, so they see only what the switch itself
  // causes.
  Counter logPosts(kLogAddedNotification);
  Counter settingsPosts(kGlobalSettingsChangedNotification);
  // With pausing switched off, a paused activity could no longer be resumed, so it is stopped
  // along with the change. One post for the logs and one for the settings is all that listeners
  // should get.
  ASSERT_TRUE(flip(*advanced, "Pause"));
  EXPECT_TRUE(logs.currentActivities().empty());
  EXPECT_EQ(logPosts.count, 1);
  EXPECT_EQ(settingsPosts.count, 1);
  EXPECT_FALSE(user()->pauseEnabled);
}

TEST_F(MoreTest, GroupsCannotBeSwitchedOffWhileAGroupExists) {
  // Called for its effect: the database must be handed to the category service before a group can
  // be saved.
  user();
  auto group = std::make_shared<CategoryGroup>();
  group->name = "Home";
  group->imageGuid = "cat_1";
  Error error;
  ASSERT_TRUE(CategoryService::sharedInstance().saveOrUpdate(group, &error));
  auto advanced = show(std::make_shared<AdvancedSettingsController>());
  // The switch moves first and the refusal comes after. The stored setting must stay on and the
  // switch must go back, or the screen would show something that is not saved.
  ASSERT_TRUE(flip(*advanced, "Groups"));
  EXPECT_TRUE(user()->groupsEnabled);
  EXPECT_TRUE(switchState(*advanced, "Groups"));  // back on
  auto alert = std::dynamic_pointer_cast<ui::AlertController>(nav->presentedViewController());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message,
            "Sorry. You have groups created. Disabling groups is not possible. "
            "Delete groups first");
}

// The limit is exclusive: 369 points offers the row and 370 does not. Both places have to use the
// same limit, or the setting would be shown where it has no effect, or be missing where it has
// one.
TEST_F(MoreTest, TheThirdTabRowIsOfferedWhereTheTabBarObeysIt) {
  // The tab bar makes the third tab a choice below 370 points; the row must be there too.
  for (double width : {320.0, 360.0, 369.0, 370.0, 375.0}) {
    SCOPED_TRACE(width);
    // The screen is set before each question because the answer depends on its current width.
    ui::Screen::mainScreen().configure({width, 640}, 2, ui::UserInterfaceIdiom::Phone);
    EXPECT_EQ(AdvancedSettingsController::offersThirdTab(), width < 370);
  }
}

// Values the lists do not offer can still be stored. Rows must show something sensible for them,
// and opening a list must not tick a wrong entry.
TEST_F(MoreTest, OutOfListValuesOfAdvancedAndReportRows) {
  Ref<User> u = user();
  u->automaticBackup = 2;
  u->thirdTab = 2;
  u->csvDurationFormat = 9;
  UserService::sharedInstance().updateUser(u);
  auto advanced = show(std::make_shared<AdvancedSettingsController>());
  // The text is made from the number, so it works for 2 although the list has no such entry.
  EXPECT_EQ(detailOf(*advanced, "Automatic backup"), "Every 2 days");
  auto list = openList(*advanced, "Automatic backup");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->selectedIndex, -1);
  // Leaves the list, so the report screen is not pushed on top of it.
  nav->popViewControllerAnimated(false);
  // A 375-point phone has no third-tab row.
  EXPECT_FALSE(advanced->indexPathForTitle("Third tab"));

  auto reports = std::make_shared<ReportSettingsController>();
  nav->pushViewController(reports, false);
  // This controller is pushed by hand and not through show(), so its rows have to be loaded before
  // they are read.
  reports->tableView->ensureLoaded();
  // With no name for the format, the bare number is shown.
  EXPECT_EQ(detailOf(*reports, "CSV duration format"), "9");
}

// The preview formats the current time with each pattern as it is typed. An empty preview means
// that the pattern produces nothing, and such a pattern is not saved.
TEST_F(MoreTest, CustomCsvPatternIsPreviewedAndAnUnusablePatternIsRefused) {
  auto reports = show(std::make_shared<ReportSettingsController>());
  reports->tableView->tapRow(pathOf(*reports, "Custom CSV format"));
  auto custom = std::dynamic_pointer_cast<SelectCustomFormatController>(nav->topViewController());
  ASSERT_TRUE(custom);
  // The tests run at a pinned time in 2026, so the preview is predictable.
  custom->formatCell->nameValueField->replaceText("yyyy");
  EXPECT_EQ(custom->resultCell->titleLabel->text, "2026");
  custom->formatCell->nameValueField->replaceText("tt");  // no such field letter
  EXPECT_EQ(custom->resultCell->titleLabel->text, "");
  EXPECT_FALSE(custom->onSave());
  // The fallback "?" tells a missing value from a stored empty one; the refused pattern must have
  // left the empty one in place.
  EXPECT_EQ(user()->customCSVFormat.value_or("?"), "");

  custom->formatCell->nameValueField->replaceText("yyyy-MM-dd");
  // A successful save also closes the screen, which is why the report screen is on top again.
  EXPECT_TRUE(custom->onSave());
  EXPECT_EQ(nav->topViewController(), reports);
  EXPECT_EQ(user()->customCSVFormat, "yyyy-MM-dd");
  // Only the first ten characters are compared, the length of a date in this pattern.
  EXPECT_EQ(detailOf(*reports, "Custom CSV format").substr(0, 10), "2026-03-02");
}

TEST_F(MoreTest, ReminderSettingsChangeTheFireTimes) {
  auto advanced = show(std::make_shared<AdvancedSettingsController>());
  EXPECT_EQ(detailOf(*advanced, "Remind"), "Disabled");
  advanced->tableView->tapRow(pathOf(*advanced, "Remind"));
  auto remind = std::dynamic_pointer_cast<NotifySettingsController>(nav->topViewController());
  ASSERT_TRUE(remind);
  remind->tableView->ensureLoaded();
  Counter notifyPosts(kNotifyUpdatedNotification);
  // Turning reminders on starts with the default interval of 30 minutes. The row on the screen
  // underneath has to follow at once, though that screen is not on top.
  ASSERT_TRUE(flip(*remind, "Remind"));
  EXPECT_EQ(notifyPosts.count, 1);
  EXPECT_EQ(detailOf(*advanced, "Remind"), "Every 30 minutes");
  // Kept as a copy to compare with the times after the interval has changed.
  const auto every30 = NotifyService::sharedInstance().notifyHours();
  ASSERT_FALSE(every30.empty());

  ASSERT_TRUE(pick(*remind, "Interval", 5));  // 1 hour
  EXPECT_EQ(detailOf(*remind, "Interval"), "Every hour");
  const auto hourly = NotifyService::sharedInstance().notifyHours();
  // Two times are needed for the difference below, so the test stops here if there are fewer.
  ASSERT_GE(hourly.size(), 2u);
  EXPECT_DOUBLE_EQ(hourly[1].timeIntervalSince1970() - hourly[0].timeIntervalSince1970(), 3600);
  EXPECT_NE(hourly.size(), every30.size());
  SharedInstances::resetAll();
  // Read from storage by a new service: the row position 5 was turned into 60 minutes, not saved
  // as an index.
  EXPECT_EQ(NotifyService::sharedInstance().notifySettings()->minutes, 60);
}

TEST_F(MoreTest, HourGridTogglesWholeHoursAndCancelKeepsTheStoredGrid) {
  auto remind = show(std::make_shared<NotifySettingsController>());
  // Taken before the grid is opened, as the reference for the cancelled edit.
  const Value before = NotifyService::sharedInstance().notifySettings()->includeHours;
  remind->tableView->tapRow(pathOf(*remind, "Hours"));
  auto grid = std::dynamic_pointer_cast<SelectDayHoursController>(nav->topViewController());
  ASSERT_TRUE(grid);
  grid->tableView->ensureLoaded();
  // The grid opens at 8 in the morning instead of midnight, so the usual waking hours are in view
  // first.
  EXPECT_EQ(grid->tableView->lastScrolledTo(), (ui::IndexPath{0, 8}));
  // Only the hours on show have rows: each is scrolled to before a finger reaches it.
  auto row = [&](int hour) {
    grid->tableView->scrollToRowAtIndexPath({0, hour});
    return std::dynamic_pointer_cast<SelectHoursCell>(
        grid->tableView->cellForRowAtIndexPath({0, hour}));
  };
  EXPECT_EQ(row(0)->hourButton->currentTitle(), "12 am");
  // Hour 3 is off on every day by default; one day on, then the hour label turns all seven on.
  row(3)->hourButtons[2]->tap();
  // The hour label acts on the whole row. A mixed row, here with one day on, becomes fully on;
  // only a row that is already fully on is switched off, as the next tap shows.
  row(3)->hourButton->tap();
  EXPECT_EQ(grid->hours[3], (std::array<bool, 7>{true, true, true, true, true, true, true}));
  row(3)->hourButton->tap();
  EXPECT_EQ(grid->hours[3], (std::array<bool, 7>{}));
  // Edits live in the controller's own grid until onSave. Cancelling drops this one along with the
  // two label taps before it.
  row(5)->hourButtons[6]->tap();
  grid->onCancel();
  EXPECT_EQ(NotifyService::sharedInstance().notifySettings()->includeHours, before);

  remind->tableView->tapRow(pathOf(*remind, "Hours"));
  grid = std::dynamic_pointer_cast<SelectDayHoursController>(nav->topViewController());
  ASSERT_TRUE(grid);
  // The arguments are day first, then hour, while the stored grid is indexed by hour first: day 6
  // at hour 5 ends up in includeHours[5][6].
  grid->didSelectDay(6, 5, true);
  grid->onSave();
  // The services are dropped so that the check reads the saved grid and not the one in memory.
  SharedInstances::resetAll();
  EXPECT_TRUE(NotifyService::sharedInstance().notifySettings()->includeHours[5][6].asBool());
}

}  // namespace
