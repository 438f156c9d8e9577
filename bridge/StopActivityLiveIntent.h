// The intent behind the Live Activity's pause and stop buttons. It runs in the application's
// process: it changes the shared database through the extension data layer, marks the Live
// Activity with the operation and ends it, and tells the application's caches and observers.
// The widget extension declares the same intent type so that its views can create it.
//
// Each perform() makes and drops its own WidgetManager. Runs on the caller's thread (the system
// calls it off the main thread: AppIntentCall); the application's follow-up (cache drop and
// change notification, or the notice that the change was not stored) runs on the main queue.
#pragma once
#include <string>

class StopActivityLiveIntent {
 public:
  static constexpr const char* kTitle = "Pause/Stop activity";
  static constexpr bool kOpenAppWhenRun = false;
  static constexpr bool kIsDiscoverable = false;

  StopActivityLiveIntent() = default;
  StopActivityLiveIntent(std::string activityId, std::string operation)
      : activityId(std::move(activityId)), operation(std::move(operation)) {}

  // Carries out the button; the result is empty. When the database changed, the Live Activity
  // is marked with the operation and then ended (an activity removed rather than closed ends
  // showing the words the extensions answer for it); when another process had closed it, it is
  // brought back in line with the running activities; when the data could not be read or
  // written, nothing changed and kLiveActivityButtonNotStoredNotification is posted.
  void perform();

  std::string activityId;  // the time log's GUID
  std::string operation;   // "stop" or "pause"
};
