// The settings object: every user preference, the sync account and the four nested settings
// objects. UserService builds it from the standard defaults and the keychain, caches it, and
// writes it back; screens change fields in place and hand it to UserService::updateUser().
// Plain data, used on the main thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Ref.h"

class CategoryRule;
class TwitterSettings;
class NotifySettings;
class SyncSettings;

// The settings enumerations. Fields holding them are plain ints: a stored value outside the
// enumeration is kept as it is and its readers decide what it means.
enum AccountStatus : int {
  AccountStatusNone = 0,             // no account name stored
  AccountStatusSignedIn = 1,         // account name and password stored
  AccountStatusWithoutPassword = 2,  // account name without a password
};
enum ActionOnStartNewActivity : int {
  ActionOnStartNewActivityNone = 0,   // start alongside the running ones
  ActionOnStartNewActivityStop = 1,   // stop the running ones
  ActionOnStartNewActivityPause = 2,  // pause the running ones
};
// An index into 0, 10, 60, 300 seconds; any other value means no minimum.
enum ActivityMinDuration : int {
  ActivityMinDurationNone = 0,
  ActivityMinDuration10Seconds = 1,
  ActivityMinDuration1Minute = 2,
  ActivityMinDuration5Minutes = 3,
};
enum TimePrecision : int { TimePrecisionSeconds = 0, TimePrecisionMinutes = 1 };
enum DayFormat : int {
  DayFormatDDMM = 0,
  DayFormatMMDD = 1,
  DayFormatDDMMM = 2,
  DayFormatMMMDD = 3
};
enum TimeFormat : int { TimeFormat12Hour = 0, TimeFormat24Hour = 1 };
enum DurationFormat : int {
  DurationFormat0 = 0,
  DurationFormat1 = 1,
  DurationFormat2 = 2,
  DurationFormat3 = 3,
};
enum CategoryOrderStyle : int {
  CategoryOrderStyleManual = 0,
  CategoryOrderStyleByName = 1,
  CategoryOrderStyleByTimeTracked = 2,
};
enum ThirdTabType : int { ThirdTabTypeActivityTypes = 0, ThirdTabTypeGoals = 1 };
enum HistoryViewType : int { HistoryViewTypeByEntry = 0, HistoryViewTypeByType = 1 };
enum HistoryIntervalType : int {
  HistoryIntervalTypeDay = 0,
  HistoryIntervalTypeWeek = 1,
  HistoryIntervalTypeMonth = 2,
  HistoryIntervalTypeYear = 3,
};
enum TimerType : int { TimerTypeCountUp = 0, TimerTypeCountDown = 1 };
enum CellTapStyle : int { CellTapStyleSimple = 0, CellTapStyleAdvanced = 1 };
enum TimeIntervalEditField : int { TimeIntervalEditFieldFrom = 0, TimeIntervalEditFieldTo = 1 };
enum ColorPickerType : int { ColorPickerTypePredefined = 0, ColorPickerTypeHSV = 1 };
enum HistoryShake : int { HistoryShakeOn = 0, HistoryShakeShowWarning = 1, HistoryShakeOff = 2 };
// Days between automatic backups.
enum AutomaticBackup : int {
  AutomaticBackupDisabled = 0,
  AutomaticBackupDaily = 1,
  AutomaticBackupEvery3Days = 3,
  AutomaticBackupWeekly = 7,
};
enum ReportInterval : int {
  ReportIntervalManual = 0,
  ReportIntervalLast7Days = 1,
  ReportIntervalLast30Days = 2,
  ReportIntervalCurrentWeek = 3,
  ReportIntervalCurrentMonth = 4,
  ReportIntervalPreviousWeek = 5,
  ReportIntervalPreviousMonth = 6,
};
enum BarChartPlotType : int {
  BarChartPlotTypeHistogram = 0,
  BarChartPlotTypeLine = 1,
  BarChartPlotTypeArea = 2
};
enum BarChartPlotPeriod : int { BarChartPlotPeriodDay = 0, BarChartPlotPeriodWeek = 1 };

class User {
 public:
  // The values of a new object before anything is loaded (not the values of a new home: a load
  // applies its own rules to absent keys).
  User();

  // The sync account. Name and password live in the keychain item, never in the defaults.
  std::string username;
  std::string password;
  std::optional<std::string> firstName;
  std::optional<std::string> lastName;
  bool notifyByEmail = false;  // filled by sign-up, sent by the account calls, kept with the account

  // Read from the shared account keychain item on every call, not from the fields above.
  int accountStatus() const;
  void setAccountStatus(int) {}  // kept for callers that set it; has no effect

  // The shared account keychain item: one generic-password item of the service "password",
  // whose account attribute is the account name and whose secret is the password. Shared by
  // every process on the home; the sync service reads it for its authorisation. An item that
  // cannot be read counts as absent (empty name and password). Thread-safe.
  struct Account {
    std::string name;
    std::string password;
  };
  static Account storedAccount();
  // Writes the name, then the password, into the item.
  static void storeAccount(const std::string& name, const std::string& password);
  // Deletes the item; name and password read as empty afterwards.
  static void resetStoredAccount();

  bool runBefore = false;
  std::optional<std::string> userDeviceId;
  int actionOnStartNewActivity = ActionOnStartNewActivityPause;
  bool lockActivitiesScreen = true;
  int activitySelectionStyle = 0;
  uint64_t timePickerPrecision = 1;
  uint64_t maxNumberOfHours = 24;
  int firstDayOfWeek = 2;
  Ref<TwitterSettings> twitterSettings;
  Ref<NotifySettings> notifySettings;
  Ref<SyncSettings> syncOptions;
  // The theme's stored name; absent means the theme catalogue's default. The theme layer builds
  // the theme object from it (the records stay below the UI layer).
  std::optional<std::string> theme;
  bool showLegendInTheSameView = true;
  bool showUntrackedTime = true;
  bool showOtherStatistics = true;
  bool calendarViewShouldScaleToFit = false;
  bool pieChartShowGroups = false;
  bool activityTabShowGroups = false;
  int timeIntervalEditField = TimeIntervalEditFieldFrom;
  int colorPickerType = ColorPickerTypePredefined;
  int historyViewType = HistoryViewTypeByEntry;
  int historyIntervalType = HistoryIntervalTypeDay;
  int timerType = TimerTypeCountUp;
  int cellTapStyle = CellTapStyleSimple;
  int activityMinDuration = ActivityMinDuration10Seconds;
  Ref<CategoryRule> commentOnStartCategoryRule;
  Ref<CategoryRule> commentOnStopCategoryRule;
  bool pauseEnabled = true;
  bool groupsEnabled = true;
  bool fullPath = false;
  bool syncEnabled = false;
  int timePrecision = TimePrecisionMinutes;
  int thirdTab = ThirdTabTypeActivityTypes;
  int automaticBackup = AutomaticBackupDaily;
  bool warnOnStartStopActivity = true;
  bool warnOnHistoryRemove = true;
  int historyShake = HistoryShakeShowWarning;
  bool showYear = false;
  int dayFormat = DayFormatMMMDD;
  int timeFormat = TimeFormat12Hour;
  int durationFormat = DurationFormat0;
  std::optional<std::string> customCSVFormat = std::string();
  int csvDurationFormat = 0;
  std::optional<std::vector<std::string>> reportTypes;
  bool showGroupPath = false;
  int reportInterval = ReportIntervalManual;
  bool goalInfoOnActivitiesTab = true;
  int barChartPlotType = BarChartPlotTypeHistogram;
  int barChartPlotPeriod = BarChartPlotPeriodDay;
  int barChartMaxHour = 24;
  int categoryOrder = CategoryOrderStyleManual;
};
