// The exact names of the notifications that components post and observe. Posters and observers
// must use these constants: two of the names carry a misspelling that stored and shared code relies
// on ("Notificaiton"), and a name typed by hand would silently never match.
#pragma once

// Activity started, paused, resumed, stopped or changed. userInfo: "event", or "sender" =
// "watchSync" after a watch merge.
inline constexpr const char* kLogAddedNotification = "LogAddedNotificaiton";
// A Live Activity button's stop or pause that could not be stored (userInfo {"operation": "stop" |
// "pause", "busy": true when another program held the data}); posted on the main queue.
inline constexpr const char* kLiveActivityButtonNotStoredNotification =
    "LiveActivityButtonNotStoredNotification";
// Activity type changed. userInfo: "categoryGuid".
inline constexpr const char* kCategoryUpdatedNotification = "CategoryUpdatedNotification";
inline constexpr const char* kGoalUpdatedNotification = "GoalUpdatedNotification";
inline constexpr const char* kGlobalSettingsChangedNotification =
    "GlobalSettingsChangedNotification";
inline constexpr const char* kThemeUpdatedNotification = "ThemeUpdatedNotification";
inline constexpr const char* kSyncFinishedNotification = "SyncFinishedNotification";
inline constexpr const char* kSilentSyncFinishedNotification = "SilentSyncFinishedNotification";
inline constexpr const char* kSilentSyncErrorNotification = "SilentSyncErrorNotification";
inline constexpr const char* kBackupUpdatedNotification = "BackupUpdatedNotification";
inline constexpr const char* kBackupRestoredNotification = "BackupRestoredNotification";
// The watch sent activities that were merged; the widgets reload.
inline constexpr const char* kWatchUpdatedNotification = "watchUpdated";
// A reminder or alert arrived while the application was in front.
inline constexpr const char* kActivityAlertNotification = "ActivityAlertNotificaiton";
// Once-a-second ticks that redraw running timers on the screens that show them.
inline constexpr const char* kTimerTickNotification = "TimerTickNotification";
inline constexpr const char* kGoalTickNotification = "GoalTickNotification";
inline constexpr const char* kEditTimerTickNotification = "EditTimerTickNotification";
inline constexpr const char* kWidgetTimerTickNotification = "widgetTimerTickNotification";
// The Remind switch of the reminder settings changed.
inline constexpr const char* kNotifyUpdatedNotification = "NotifyUpdatedNotification";
// Every pie chart reloads its data.
inline constexpr const char* kReloadNotification = "ReloadNotificaiton";

// Posted by the headless UI layer.
inline constexpr const char* kApplicationDidBecomeActiveNotification =
    "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillTerminateNotification =
    "UIApplicationWillTerminateNotification";
inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
