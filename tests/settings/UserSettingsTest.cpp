/*
 * Checks how the settings travel between the User object in memory, the standard preferences and
 * the shared suite. Tests plant raw keys or change the loaded User, hand it to updateUser, and
 * compare the stored keys or a User that is loaded again. updateUser drops the cached User, so a
 * pointer taken earlier is a detached object and has to be fetched again before the next change.
 * reloadedUser goes further and resets the shared instances, so its result depends on storage and
 * the given locale. The last test checks the day headers under a pinned clock.
 */
#include <algorithm>
#include <functional>

#include "Classes/Model/CategoryRule.h"
#include "Classes/Model/ModelLookup.h"
#include "Classes/Model/NotifySettings.h"
#include "Classes/Model/SyncSettings.h"
#include "Classes/Model/TwitterSettings.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/FormatterService.h"
#include "platform/foundation/Clock.h"
#include "tests/settings/SettingsTestSupport.h"

namespace {

// Builds the reminder grid in its stored form: 24 hour rows of seven equal day cells. Row numbers
// count from 0, so rowsOn({0, 23}) switches on the first and the last hour for the whole week. A
// number outside 0 to 23 matches no row and is dropped without an error, and a repeated number
// changes nothing.
Value rowsOn(std::initializer_list<int> rows) {
  Value::Array grid;
  for (int r = 0; r < 24; ++r) {
    bool on = std::find(rows.begin(), rows.end(), r) != rows.end();
    grid.emplace_back(Value::Array(7, Value(on)));
  }
  return grid;
}

}  // namespace

TEST_F(SettingsTest, NewHomeLoadsTheFirstStartValues) {
  Ref<User> u = service().user();
  EXPECT_FALSE(u->runBefore);
  EXPECT_EQ(u->accountStatus(), AccountStatusNone);
  EXPECT_EQ(u->username, "");
  // Two precisions are easy to mix up. This one is stored under dateTimePrecision and decides
  // about seconds; timePickerPrecision further down is stored under the key timePrecision.
  EXPECT_EQ(u->timePrecision, TimePrecisionSeconds);
  EXPECT_EQ(u->automaticBackup, 7);
  EXPECT_EQ(u->cellTapStyle, CellTapStyleSimple);
  EXPECT_TRUE(u->pieChartShowGroups);
  EXPECT_TRUE(u->activityTabShowGroups);
  EXPECT_EQ(u->historyShake, HistoryShakeShowWarning);
  EXPECT_EQ(u->barChartMaxHour, 24);
  EXPECT_TRUE(u->goalInfoOnActivitiesTab);
  ASSERT_TRUE(u->reportTypes.has_value());
  EXPECT_TRUE(u->reportTypes->empty());
  EXPECT_EQ(u->actionOnStartNewActivity, ActionOnStartNewActivityPause);
  EXPECT_EQ(u->activityMinDuration, ActivityMinDuration10Seconds);
  EXPECT_EQ(u->firstDayOfWeek, 2);
  EXPECT_EQ(u->timePickerPrecision, 1u);
  EXPECT_EQ(u->maxNumberOfHours, 24u);
  EXPECT_FALSE(u->theme.has_value());  // the catalogue's default theme
  EXPECT_EQ(u->categoryOrder, CategoryOrderStyleManual);
  EXPECT_EQ(u->dayFormat, DayFormatMMMDD);  // en_US writes the month first
  EXPECT_EQ(u->timeFormat, TimeFormat12Hour);
  // Both comment rules start as a from-list rule with no categories. Such a rule selects nothing,
  // hence the title Off. A rule of type All can carry an empty list as well, so the type has to be
  // looked at before the list.
  for (const auto& rule : {u->commentOnStartCategoryRule, u->commentOnStopCategoryRule}) {
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->ruleType, CategoryRuleTypeFromList);
    EXPECT_TRUE(rule->ruleTypeCategories.empty());
    EXPECT_EQ(rule->titleForCommentRule(), "Off");
  }
  EXPECT_FALSE(u->notifySettings->enabled);
  EXPECT_EQ(u->notifySettings->minutes, 30);
  EXPECT_EQ(u->notifySettings->type, RemindMeTypeAlways);
  EXPECT_EQ(u->notifySettings->includeHours,
            rowsOn({8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
  EXPECT_EQ(u->syncOptions->frequency, SyncFrequencyOnEveryChange);
  EXPECT_EQ(u->syncOptions->conflictResolveStrategy, ConflictResolveStrategyManual);
  // With no stored dictionary the templates are empty. Once a dictionary has been saved, a load
  // fills in the built-in texts for templates that read as null in it.
  EXPECT_EQ(u->twitterSettings->twitterMessageTemplateStart, "");
  EXPECT_EQ(u->twitterSettings->twitterMessageTemplateStop, "");

  // The first save stores the settings; from then on the built-in templates apply.
  service().updateUser(u);
  Ref<User> again = reloadedUser();
  EXPECT_EQ(again->twitterSettings->twitterMessageTemplateStart,
            "%time%. Started %activity% #Zentrel");
  EXPECT_EQ(again->twitterSettings->twitterMessageTemplateStop,
            "%time%. Just logged %duration% of %activity% #Zentrel");
  EXPECT_TRUE(standard().objectForKey("TwitterSettings")["TwitterMessageTemplateStart"].isNull());
}

// user() hands out one shared object until updateUser is called, so a change made to it is visible
// to other callers even before it is saved. After the save the next call builds a new object from
// storage.
TEST_F(SettingsTest, TheCacheIsKeptUntilASaveDropsIt) {
  Ref<User> first = service().user();
  EXPECT_EQ(service().user(), first);
  first->pauseEnabled = false;
  service().updateUser(first);
  Ref<User> second = service().user();
  // first still holds the old object, so its memory cannot have been reused and different pointers
  // do mean different objects.
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->pauseEnabled);

  // The records' weeks follow the saved first weekday.
  EXPECT_EQ(ModelLookup::firstDayOfWeek(), 2);
  // ModelLookup gives 2 before this change and 1 right after the save, with no user() call or
  // restart in between, so the save alone must be enough for the value to reach it.
  second->firstDayOfWeek = 1;
  service().updateUser(second);
  EXPECT_EQ(ModelLookup::firstDayOfWeek(), 1);
}

// Every preference: a value other than its default survives a save and a reload, under its exact
// stored key and in the stored kind.
TEST_F(SettingsTest, EveryPreferenceSurvivesASaveAndAReload) {
  // One preference: change sets it, kept tells whether the new value is there, and stored is the
  // raw value expected under key. kept runs twice: before the change it must be false, and after
  // the reload it must be true.
  struct Case {
    const char* key;
    std::function<void(User&)> change;
    std::function<bool(const User&)> kept;
    // The stored kind can differ from the field's: calendarViewShouldScale is a flag stored as the
    // number 1, while colorPickerType and historyViewType are numbers stored as true.
    Value stored;
  };
  // The cases run in order in one home, and what they save stays. runBefore has to come before
  // cellTapStyle, because a stored tap style is ignored while runBefore is false. A new row needs
  // a value that differs from the one the earlier rows left.
  const std::vector<Case> cases = {
      {"runBefore", [](User& u) { u.runBefore = true; }, [](const User& u) { return u.runBefore; },
       true},
      {"userDevice", [](User& u) { u.userDeviceId = "DEVICE-1"; },
       [](const User& u) { return u.userDeviceId == "DEVICE-1"; }, "DEVICE-1"},
      {"actionOnNewActivity", [](User& u) { u.actionOnStartNewActivity = 1; },
       [](const User& u) { return u.actionOnStartNewActivity == 1; }, 1},
      {"lockScreen", [](User& u) { u.lockActivitiesScreen = false; },
       [](const User& u) { return !u.lockActivitiesScreen; }, false},
      {"activitySelectionInterface", [](User& u) { u.activitySelectionStyle = 2; },
       [](const User& u) { return u.activitySelectionStyle == 2; }, 2},
      {"timePrecision", [](User& u) { u.timePickerPrecision = 15; },
       [](const User& u) { return u.timePickerPrecision == 15; }, 15},
      {"maxDuration", [](User& u) { u.maxNumberOfHours = 12; },
       [](const User& u) { return u.maxNumberOfHours == 12; }, 12},
      {"weekFirstDay", [](User& u) { u.firstDayOfWeek = 1; },
       [](const User& u) { return u.firstDayOfWeek == 1; }, 1},
      {"Theme", [](User& u) { u.theme = "Night"; },
       [](const User& u) { return u.theme == "Night"; }, "Night"},
      {"pieChartLegendInTheSameView", [](User& u) { u.showLegendInTheSameView = false; },
       [](const User& u) { return !u.showLegendInTheSameView; }, false},
      {"showUntracked", [](User& u) { u.showUntrackedTime = false; },
       [](const User& u) { return !u.showUntrackedTime; }, false},
      {"showOtherStatistics", [](User& u) { u.showOtherStatistics = false; },
       [](const User& u) { return !u.showOtherStatistics; }, false},
      {"calendarViewShouldScale", [](User& u) { u.calendarViewShouldScaleToFit = true; },
       [](const User& u) { return u.calendarViewShouldScaleToFit; }, 1},
      {"pieChartShowGroup", [](User& u) { u.pieChartShowGroups = false; },
       [](const User& u) { return !u.pieChartShowGroups; }, false},
      {"activityShowGroup", [](User& u) { u.activityTabShowGroups = false; },
       [](const User& u) { return !u.activityTabShowGroups; }, false},
      {"intervalEditField", [](User& u) { u.timeIntervalEditField = 1; },
       [](const User& u) { return u.timeIntervalEditField == 1; }, 1},
      {"colorPickerType", [](User& u) { u.colorPickerType = 1; },
       [](const User& u) { return u.colorPickerType == 1; }, true},
      {"historyViewType", [](User& u) { u.historyViewType = 1; },
       [](const User& u) { return u.historyViewType == 1; }, true},
      {"historyIntervalType", [](User& u) { u.historyIntervalType = 3; },
       [](const User& u) { return u.historyIntervalType == 3; }, 3},
      {"timerType", [](User& u) { u.timerType = 1; },
       [](const User& u) { return u.timerType == 1; }, 1},
      {"cellTapStyle", [](User& u) { u.cellTapStyle = 1; },
       [](const User& u) { return u.cellTapStyle == 1; }, 1},
      {"activityMinDuration", [](User& u) { u.activityMinDuration = 3; },
       [](const User& u) { return u.activityMinDuration == 3; }, 3},
      {"pauseEnabled", [](User& u) { u.pauseEnabled = false; },
       [](const User& u) { return !u.pauseEnabled; }, false},
      {"groupsEnabled", [](User& u) { u.groupsEnabled = false; },
       [](const User& u) { return !u.groupsEnabled; }, false},
      {"activityTypeFullPath", [](User& u) { u.fullPath = true; },
       [](const User& u) { return u.fullPath; }, true},
      {"syncEnabled", [](User& u) { u.syncEnabled = true; },
       [](const User& u) { return u.syncEnabled; }, true},
      {"dateTimePrecision", [](User& u) { u.timePrecision = 1; },
       [](const User& u) { return u.timePrecision == 1; }, 1},
      {"thirdTabType", [](User& u) { u.thirdTab = 1; },
       [](const User& u) { return u.thirdTab == 1; }, 1},
      {"autoBackup", [](User& u) { u.automaticBackup = 3; },
       [](const User& u) { return u.automaticBackup == 3; }, 3},
      {"warningActivityStartStop", [](User& u) { u.warnOnStartStopActivity = false; },
       [](const User& u) { return !u.warnOnStartStopActivity; }, false},
      {"warningOnHistoryRemove", [](User& u) { u.warnOnHistoryRemove = false; },
       [](const User& u) { return !u.warnOnHistoryRemove; }, false},
      {"historyShake", [](User& u) { u.historyShake = 2; },
       [](const User& u) { return u.historyShake == 2; }, 2},
      {"showYear", [](User& u) { u.showYear = true; }, [](const User& u) { return u.showYear; },
       true},
      {"dateFormat", [](User& u) { u.dayFormat = 0; },
       [](const User& u) { return u.dayFormat == 0; }, 0},
      {"durationFormat", [](User& u) { u.durationFormat = 2; },
       [](const User& u) { return u.durationFormat == 2; }, 2},
      {"csvCustomDateTimeFormat", [](User& u) { u.customCSVFormat = "yyyy-MM-dd"; },
       [](const User& u) { return u.customCSVFormat == "yyyy-MM-dd"; }, "yyyy-MM-dd"},
      {"csvDurationFormat", [](User& u) { u.csvDurationFormat = 1; },
       [](const User& u) { return u.csvDurationFormat == 1; }, 1},
      {"reportTypes",
       [](User& u) {
         u.reportTypes = std::vector<std::string>{"A", "B"};
       },
       [](const User& u) {
         return u.reportTypes == std::vector<std::string>{"A", "B"};
       },
       Value::Array{"A", "B"}},
      {"show_group_path", [](User& u) { u.showGroupPath = true; },
       [](const User& u) { return u.showGroupPath; }, true},
      {"reportInterval", [](User& u) { u.reportInterval = 6; },
       [](const User& u) { return u.reportInterval == 6; }, 6},
      {"goalInfoOnActivitiesTab", [](User& u) { u.goalInfoOnActivitiesTab = false; },
       [](const User& u) { return !u.goalInfoOnActivitiesTab; }, false},
      {"barChartPlotType", [](User& u) { u.barChartPlotType = 2; },
       [](const User& u) { return u.barChartPlotType == 2; }, 2},
      {"barChartPlotPeriod", [](User& u) { u.barChartPlotPeriod = 1; },
       [](const User& u) { return u.barChartPlotPeriod == 1; }, 1},
      {"barChartMaxHour", [](User& u) { u.barChartMaxHour = 8; },
       [](const User& u) { return u.barChartMaxHour == 8; }, 8},
      {"categoryOrderStyle", [](User& u) { u.categoryOrder = 2; },
       [](const User& u) { return u.categoryOrder == 2; }, 2},
      {"TwitterSettings",
       [](User& u) {
         // The expected dictionary also holds both templates, though they are not set here.
         // Earlier cases have saved a dictionary, so this User was loaded with the built-in texts
         // and the save writes them out. As the first case on a new home, the row would find empty
         // templates instead.
         u.twitterSettings->twitterUserName = "someone";
         u.twitterSettings->postOnStop = true;
         u.twitterSettings->twitterCategoriesRule->ruleTypeCategories = {"G1"};
       },
       [](const User& u) {
         const auto& t = *u.twitterSettings;
         return t.twitterUserName == "someone" && t.postOnStop && !t.postOnStart &&
                t.twitterCategoriesRule->ruleTypeCategories == std::vector<std::string>{"G1"};
       },
       Value::Dictionary{
           {"Categories",
            Value::Dictionary{{"CategoryRuleType", 1}, {"CategoriesArray", Value::Array{"G1"}}}},
           {"PostOnStart", false},
           {"PostOnStop", true},
           {"ShowTwitts", false},
           {"TwitterSDK", false},
           {"TwitterMessageTemplateStart", "%time%. Started %activity% #Zentrel"},
           {"TwitterMessageTemplateStop", "%time%. Just logged %duration% of %activity% #Zentrel"},
           {"TwitterUsername", "someone"}}},
      {"notifySettings",
       [](User& u) {
         u.notifySettings->enabled = true;
         u.notifySettings->minutes = 60;
         u.notifySettings->type = 2;
         u.notifySettings->includeHours = rowsOn({0});
       },
       [](const User& u) {
         const auto& n = *u.notifySettings;
         return n.enabled && n.minutes == 60 && n.type == 2 && n.includeHours == rowsOn({0});
       },
       Value::Dictionary{{"notifyEnabled", true},
                         {"notifyIncludedHoursAndDays", rowsOn({0})},
                         {"notifyMinutes", 60},
                         {"remindMeType", 2}}},
      {"syncSettings",
       [](User& u) {
         u.syncOptions->frequency = 1;
         u.syncOptions->conflictResolveStrategy = 0;
       },
       [](const User& u) {
         // Both parts must match, so the check before the change proves no more than that at least
         // one of them was different.
         return u.syncOptions->frequency == 1 && u.syncOptions->conflictResolveStrategy == 0;
       },
       Value::Dictionary{{"conflictResolveStrategy", 0}, {"syncSettingsFrequency", 1}}},
      {"commentOnStartCategoryRule",
       [](User& u) { u.commentOnStartCategoryRule = std::make_shared<CategoryRule>(); },
       [](const User& u) { return u.commentOnStartCategoryRule->ruleType == CategoryRuleTypeAll; },
       Value::Dictionary{{"CategoriesArray", Value::Array{}}, {"CategoryRuleType", 0}}},
      {"commentOnStopCategoryRule",
       [](User& u) {
         u.commentOnStopCategoryRule->ruleType = CategoryRuleTypeAllExceptList;
         u.commentOnStopCategoryRule->ruleTypeCategories = {"X"};
       },
       [](const User& u) {
         return u.commentOnStopCategoryRule->ruleType == CategoryRuleTypeAllExceptList &&
                u.commentOnStopCategoryRule->ruleTypeCategories == std::vector<std::string>{"X"};
       },
       Value::Dictionary{{"CategoriesArray", Value::Array{"X"}}, {"CategoryRuleType", 2}}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The User is fetched anew for each case: the reload at the end of the previous round has
    // reset the shared instances, so an older pointer is no longer the object the service works
    // with.
    Ref<User> u = service().user();
    ASSERT_FALSE(c.kept(*u)) << "the case must change the value";
    c.change(*u);
    service().updateUser(u);
    // The raw value is compared as well as the reloaded one. A save and a load that used the same
    // wrong key would agree with each other, and only this line would notice.
    EXPECT_EQ(standard().objectForKey(c.key), c.stored);
    EXPECT_TRUE(c.kept(*reloadedUser()));
  }
}

TEST_F(SettingsTest, LoadRulesOfSingleKeys) {
  // runBefore without a tap style: advanced.
  standard().setBool(true, "runBefore");
  // No tap style may be stored at this point, so this step stands before the saves of this test.
  EXPECT_EQ(reloadedUser()->cellTapStyle, CellTapStyleAdvanced);
  // Before the first start completed, a stored tap style is ignored.
  standard().setBool(false, "runBefore");
  standard().setInteger(1, "cellTapStyle");
  EXPECT_EQ(reloadedUser()->cellTapStyle, CellTapStyleSimple);

  // Non-zero picker and history types are stored as booleans and come back as 1.
  Ref<User> u = service().user();
  u->colorPickerType = 5;
  u->historyViewType = 7;
  service().updateUser(u);
  u = reloadedUser();
  EXPECT_EQ(u->colorPickerType, 1);
  EXPECT_EQ(u->historyViewType, 1);

  // The time format follows the device's clock, whatever was saved.
  u = reloadedUser("de_DE");
  u->timeFormat = TimeFormat12Hour;
  service().updateUser(u);
  EXPECT_EQ(reloadedUser("de_DE")->timeFormat, TimeFormat24Hour);

  // Day format from the short date style when none is stored: day first.
  standard().removeObjectForKey("dateFormat");
  // The earlier saves wrote dateFormat, so it is removed first. Loading does not write the derived
  // format back: otherwise the German result would be found stored and returned for en_US on the
  // next line.
  EXPECT_EQ(reloadedUser("de_DE")->dayFormat, DayFormatDDMMM);
  EXPECT_EQ(reloadedUser("en_US")->dayFormat, DayFormatMMMDD);

  // The older hours-only reminder form.
  standard().setObject(Value::Dictionary{{"notifyIncludedHours", Value::Array{1, 24}}},
                       "notifySettings");
  u = reloadedUser();
  // Old hour numbers count from 1 and grid rows from 0, so hour 1 becomes row 0 and hour 24
  // becomes row 23. The older form has no days, hence a listed hour is switched on for all seven.
  EXPECT_EQ(u->notifySettings->includeHours, rowsOn({0, 23}));
  EXPECT_EQ(u->notifySettings->minutes, 0);  // stored as is; the schedule treats it as unset
}

TEST_F(SettingsTest, AnUnknownCategoryOrderReadsManualAndTheSharedCopyFollows) {
  standard().setInteger(5, "categoryOrderStyle");
  SharedInstances::resetAll();
  // Creating the service performs the copy into the shared suite, so it must happen before the
  // suite is read. Calling user() any earlier would hide this step, since that load replaces the 5
  // with 0.
  UserService& s = UserService::sharedInstance();
  // The composition root copies the stored value as it is; the load right after limits it.
  EXPECT_EQ(group()->objectForKey("categoryOrderStyle"), Value(5));
  EXPECT_EQ(s.user()->categoryOrder, CategoryOrderStyleManual);
  EXPECT_EQ(group()->objectForKey("categoryOrderStyle"), Value(0));
}

// A save writes the mirrored keys under the same names as in the standard preferences. Seven of
// them are changed here to values other than their defaults, so that a default left behind would
// show.
TEST_F(SettingsTest, SavingMirrorsTheExtensionKeysIntoTheSharedSuite) {
  Ref<User> u = service().user();
  u->actionOnStartNewActivity = ActionOnStartNewActivityStop;
  u->timePrecision = TimePrecisionMinutes;
  u->warnOnStartStopActivity = false;
  u->activityMinDuration = ActivityMinDuration5Minutes;
  u->activityTabShowGroups = false;
  u->pauseEnabled = false;
  u->notifySettings->enabled = true;
  service().updateUser(u);

  Ref<UserDefaults> g = group();
  EXPECT_EQ(g->objectForKey("actionOnNewActivity"), Value(1));
  EXPECT_EQ(g->objectForKey("dateTimePrecision"), Value(1));
  EXPECT_EQ(g->objectForKey("warningActivityStartStop"), Value(false));
  EXPECT_EQ(g->objectForKey("activityMinDuration"), Value(3));
  EXPECT_EQ(g->objectForKey("activityShowGroup"), Value(false));
  EXPECT_EQ(g->objectForKey("pauseEnabled"), Value(false));
  EXPECT_EQ(g->objectForKey("notifySettings")["notifyEnabled"], Value(true));
  EXPECT_EQ(g->objectForKey("categoryOrderStyle"), Value(0));
  // Only those eight: the shared suite carries nothing else of the settings.
  EXPECT_EQ(g->dictionaryRepresentation().size(), 8u);
  // The database keeps seconds only while the precision is seconds.
  EXPECT_FALSE(service().dao()->secondsPrecision());
  u = service().user();
  u->timePrecision = TimePrecisionSeconds;
  service().updateUser(u);
  EXPECT_TRUE(service().dao()->secondsPrecision());
}

// The reset discards the instances that existed during the save, so the values checked below have
// to reach the new database object and formatter through setup.
TEST_F(SettingsTest, SetupAppliesTheStoredSettings) {
  Ref<User> u = service().user();
  u->timePrecision = TimePrecisionMinutes;
  u->durationFormat = 2;
  service().updateUser(u);

  // The next start, on a device with a 24-hour clock (the reset gives back the machine's zone).
  SharedInstances::resetAll();
  setZone("UTC");
  Locale::setCurrentLocale(Locale("de_DE"));
  service().setup();
  EXPECT_FALSE(service().dao()->secondsPrecision());
  EXPECT_EQ(FormatterService::sharedInstance().durationFormat(), 2);
  // The pinned moment is 09:00 UTC, and six hours later is 15:00. The text needs both the UTC zone
  // and the 24-hour clock, which is why they are set after the reset and before setup.
  EXPECT_EQ(FormatterService::sharedInstance().formatTime(Date(kPinnedNow + 6 * 3600)), "15:00");
}

// A damaged preferences file: keys of the wrong kind load at their defaults; the others keep
// their stored values.
TEST_F(SettingsTest, WrongTypedKeysLoadAtTheirDefaultsAndTheRestIsKept) {
  standard().setObject("seven", "autoBackup");
  standard().setObject(Value::Array{1}, "pauseEnabled");
  standard().setObject(42, "Theme");
  standard().setObject("not a dictionary", "syncSettings");
  standard().setObject(Value::Dictionary{{"x", 1}}, "reportTypes");
  // A number written as text counts as the wrong kind. It is not parsed, so the load gives
  // seconds.
  standard().setObject("2", "dateTimePrecision");
  // Damage inside a dictionary is limited to its field: notifyEnabled is kept although
  // notifyMinutes is text.
  standard().setObject(Value::Dictionary{{"notifyMinutes", "ten"}, {"notifyEnabled", true}},
                       "notifySettings");
  // Kept:
  standard().setInteger(3, "historyShake");
  standard().setBool(false, "lockScreen");
  standard().setDouble(16.0, "barChartMaxHour");  // another numeric kind is accepted

  // One load has to cope with all the damaged keys at once; giving up at the first bad one would
  // lose the good values stored beside it.
  Ref<User> u = reloadedUser();
  EXPECT_EQ(u->automaticBackup, 7);
  EXPECT_TRUE(u->pauseEnabled);
  EXPECT_FALSE(u->theme.has_value());
  EXPECT_EQ(u->syncOptions->conflictResolveStrategy, ConflictResolveStrategyManual);
  ASSERT_TRUE(u->reportTypes.has_value());
  EXPECT_TRUE(u->reportTypes->empty());
  EXPECT_EQ(u->timePrecision, TimePrecisionSeconds);
  EXPECT_TRUE(u->notifySettings->enabled);
  // Unreadable minutes read as 0, like missing ones. The 30 of a first start is not used, because
  // the dictionary itself is valid.
  EXPECT_EQ(u->notifySettings->minutes, 0);
  EXPECT_EQ(u->historyShake, 3);
  EXPECT_FALSE(u->lockActivitiesScreen);
  EXPECT_EQ(u->barChartMaxHour, 16);
}

// Today and Yesterday come first, then month, day and weekday, with the year added when it is not
// the current one. 31 December seen from 1 January is therefore Yesterday without a year, while 30
// December gets 2025. The year rule works forwards too, as the date in 2027 shows.
TEST_F(SettingsTest, DayHeaders) {
  struct Case {
    double now;
    DateComponents day;
    const char* expected;
  };
  const double march2 = kPinnedNow;  // Monday 2 March 2026, 09:00 UTC
  const double jan1 = 1767258000.0;  // Thursday 1 January 2026, 09:00 UTC
  const Case cases[] = {
      {march2, DateComponents::ymd(2026, 3, 2), "Today"},
      {march2, DateComponents::ymd(2026, 3, 1), "Yesterday"},
      {march2, DateComponents::ymd(2026, 2, 27), "February 27, Friday"},
      {jan1, DateComponents::ymd(2025, 12, 31), "Yesterday"},
      // The calendar year, not the week-based one (which is already 2026 on 29 December 2025).
      {jan1, DateComponents::ymd(2025, 12, 30), "December 30 2025, Tuesday"},
      {march2, DateComponents::ymd(2027, 1, 1), "January 01 2027, Friday"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Clock::pin(Date(c.now));
    EXPECT_EQ(service().formattedDay(c.day), c.expected);
  }
}
