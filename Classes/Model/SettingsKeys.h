// The one table of stored preference keys. Property names and stored keys differ in places
// (`timePickerPrecision` is stored as "timePrecision", `timePrecision` as "dateTimePrecision");
// the stored keys are shared with files already on devices and with the extensions, so they
// never change. Every reader and writer of a preference takes its key from here.
#pragma once

namespace SettingsKeys {

// The app-group suite that the application and its extensions share.
inline constexpr const char* kAppGroupSuite = "group.com.quillmoss.zentrel2";

// Standard defaults, in the order of the User's properties.
inline constexpr const char* kRunBefore = "runBefore";
inline constexpr const char* kUserDeviceId = "userDevice";
inline constexpr const char* kActionOnStartNewActivity = "actionOnNewActivity";
inline constexpr const char* kLockActivitiesScreen = "lockScreen";
inline constexpr const char* kActivitySelectionStyle = "activitySelectionInterface";
inline constexpr const char* kTimePickerPrecision = "timePrecision";
inline constexpr const char* kMaxNumberOfHours = "maxDuration";
inline constexpr const char* kFirstDayOfWeek = "weekFirstDay";
inline constexpr const char* kTwitterSettings = "TwitterSettings";
inline constexpr const char* kNotifySettings = "notifySettings";
inline constexpr const char* kSyncOptions = "syncSettings";
inline constexpr const char* kTheme = "Theme";
inline constexpr const char* kShowLegendInTheSameView = "pieChartLegendInTheSameView";
inline constexpr const char* kShowUntrackedTime = "showUntracked";
inline constexpr const char* kShowOtherStatistics = "showOtherStatistics";
inline constexpr const char* kCalendarViewShouldScaleToFit = "calendarViewShouldScale";
inline constexpr const char* kPieChartShowGroups = "pieChartShowGroup";
inline constexpr const char* kActivityTabShowGroups = "activityShowGroup";
inline constexpr const char* kTimeIntervalEditField = "intervalEditField";
inline constexpr const char* kColorPickerType = "colorPickerType";
inline constexpr const char* kHistoryViewType = "historyViewType";
inline constexpr const char* kHistoryIntervalType = "historyIntervalType";
inline constexpr const char* kTimerType = "timerType";
inline constexpr const char* kCellTapStyle = "cellTapStyle";
inline constexpr const char* kActivityMinDuration = "activityMinDuration";
inline constexpr const char* kCommentOnStartCategoryRule = "commentOnStartCategoryRule";
inline constexpr const char* kCommentOnStopCategoryRule = "commentOnStopCategoryRule";
inline constexpr const char* kPauseEnabled = "pauseEnabled";
inline constexpr const char* kGroupsEnabled = "groupsEnabled";
inline constexpr const char* kFullPath = "activityTypeFullPath";
inline constexpr const char* kSyncEnabled = "syncEnabled";
inline constexpr const char* kTimePrecision = "dateTimePrecision";
inline constexpr const char* kThirdTab = "thirdTabType";
inline constexpr const char* kAutomaticBackup = "autoBackup";
inline constexpr const char* kWarnOnStartStopActivity = "warningActivityStartStop";
inline constexpr const char* kWarnOnHistoryRemove = "warningOnHistoryRemove";
inline constexpr const char* kHistoryShake = "historyShake";
inline constexpr const char* kShowYear = "showYear";
inline constexpr const char* kDayFormat = "dateFormat";
inline constexpr const char* kTimeFormat = "timeFormat";
inline constexpr const char* kDurationFormat = "durationFormat";
inline constexpr const char* kCustomCSVFormat = "csvCustomDateTimeFormat";
inline constexpr const char* kCsvDurationFormat = "csvDurationFormat";
inline constexpr const char* kReportTypes = "reportTypes";
inline constexpr const char* kShowGroupPath = "show_group_path";
inline constexpr const char* kReportInterval = "reportInterval";
inline constexpr const char* kGoalInfoOnActivitiesTab = "goalInfoOnActivitiesTab";
inline constexpr const char* kBarChartPlotType = "barChartPlotType";
inline constexpr const char* kBarChartPlotPeriod = "barChartPlotPeriod";
inline constexpr const char* kBarChartMaxHour = "barChartMaxHour";
inline constexpr const char* kCategoryOrder = "categoryOrderStyle";

// The account's personal names (the name and password live in the keychain, never here).
inline constexpr const char* kFirstName = "firstName";
inline constexpr const char* kLastName = "lastName";
// Whether the account gets e-mail news, as last confirmed by the server (or set by sign-up).
inline constexpr const char* kNotifyEmail = "notify_email";

// Sync bookkeeping kept by the sync service.
inline constexpr const char* kClientRevision = "clientRevision";
inline constexpr const char* kLastSyncDate = "lastSyncDate";
inline constexpr const char* kLastSyncStatus = "lastSyncStatus";
// Set by a restore and kept until a synchronisation has merged the whole account with it.
inline constexpr const char* kRestoreMark = "restoreToMerge";

// The shared account keychain item: identifier and generic attribute.
inline constexpr const char* kAccountItemIdentifier = "password";

// Dictionary keys of the nested settings objects.
inline constexpr const char* kRuleType = "CategoryRuleType";
inline constexpr const char* kRuleCategories = "CategoriesArray";

inline constexpr const char* kTwitterCategories = "Categories";
inline constexpr const char* kTwitterUserName = "TwitterUsername";
inline constexpr const char* kTwitterTemplateStart = "TwitterMessageTemplateStart";
inline constexpr const char* kTwitterTemplateStop = "TwitterMessageTemplateStop";
inline constexpr const char* kTwitterPostOnStart = "PostOnStart";
inline constexpr const char* kTwitterPostOnStop = "PostOnStop";
inline constexpr const char* kTwitterShowSheet = "ShowTwitts";
inline constexpr const char* kTwitterUseSDK = "TwitterSDK";

inline constexpr const char* kNotifyEnabled = "notifyEnabled";
inline constexpr const char* kNotifyMinutes = "notifyMinutes";
inline constexpr const char* kNotifyIncludedHours = "notifyIncludedHours";
inline constexpr const char* kNotifyIncludedHoursAndDays = "notifyIncludedHoursAndDays";
inline constexpr const char* kRemindMeType = "remindMeType";

inline constexpr const char* kSyncFrequency = "syncSettingsFrequency";
inline constexpr const char* kConflictResolveStrategy = "conflictResolveStrategy";

}  // namespace SettingsKeys
