// The delegate's way to the device and extension bridge (widgets, the watch session, the Live
// Activity manager, cloud subscriptions, the social kit's sign-in callback). Each entry is empty
// until the bridge installs it; an empty entry does nothing (a URL entry answers NO). Main thread
// except startWatchSession, which the start-up calls on the global queue.
#pragma once
#include <functional>
#include <string>

struct ApplicationBridge {
  // Reloads the timelines of every widget.
  std::function<void()> reloadAllWidgets;
  // A widget or Live Activity button: the action ("stop", "pause", ...) and the activity's GUID.
  std::function<void(const std::string& action, const std::string& activityId)>
      processClickWithAction;
  // First use of the watch session (starts it).
  std::function<void()> startWatchSession;
  // Creates the Live Activity manager (phones only).
  std::function<void()> startLiveActivityManager;
  // Tells the watch that the data changed.
  std::function<void()> sendUpdateMessageToWatch;
  // Saves a silent-push subscription on record creation of `recordType` under a fixed id,
  // replacing one of that id (so restarts never pile up duplicates).
  std::function<void(const std::string& recordType, const std::string& subscriptionID)>
      saveCloudSubscription;
  // The social kit's sign-in callback: YES when the URL was its own.
  std::function<bool(const std::string& url)> handleSocialURL;
};
