// The system's Live Activities (lock screen and island): requests, updates and ends, with the
// person's switch that allows them. States travel encoded, as between processes. The system keeps
// the activities that have not ended in the device home ("System/LiveActivities.json"), so every
// process of the application (the widget extension that draws them, the next start of the
// application) sees the same ones. Every call of this process is recorded in order as an event
// (tests read events()); a test can make the next request fail. Calls complete before they
// return. Thread-safe; the process's view is forgotten on a SharedInstances reset.
#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/widgets/LiveActivity.h"

class LiveActivityCenter {
 public:
  enum class EventKind { Request, Update, End };
  struct Event {
    EventKind kind;
    std::string id;
    std::string contentState;  // the state requested or updated to; empty for an end
  };

  static LiveActivityCenter& shared();

  // The person's switch in the device's settings; on by default. The device keeps it in its home
  // ("System/LiveActivitiesSetting.json"), so every process reads what was set last, in
  // whichever process. False from setActivitiesEnabled when it cannot be stored.
  bool areActivitiesEnabled() const;
  bool setActivitiesEnabled(bool enabled);
  static std::string settingPath();

  // A new activity; its id, or absent with *error when refused (disabled, or a failure set up
  // by failNextRequest).
  std::optional<std::string> request(const std::string& attributesType,
                                     const std::string& attributes, const std::string& contentState,
                                     Error* error = nullptr);
  // The activities of the type that have not ended, oldest first.
  std::vector<LiveActivity> activities(const std::string& attributesType) const;
  // Those of the type that ended with the default dismissal: their last content stays on this
  // process's lock screen until the person next unlocks the device (dismissEnded()).
  std::vector<LiveActivity> endedOnLockScreen(const std::string& attributesType) const;
  void dismissEnded();
  // False for an unknown or ended activity.
  bool update(const std::string& id, const std::string& contentState);
  bool end(const std::string& id, const std::optional<std::string>& finalContentState,
           LiveActivityDismissal dismissal);

  std::vector<Event> events() const;
  // The path of the system's record of the activities that have not ended.
  static std::string storePath();
  std::vector<LiveActivity> allActivities() const;  // ended ones included
  void failNextRequest(Error error);
  void reset();

 private:
  LiveActivityCenter() = default;
  // Takes up what the system keeps, once per process (or after a reset); lock held.
  void load() const;
  void save() const;
  mutable std::mutex mutex_;
  mutable bool loaded_ = false;
  mutable std::vector<LiveActivity> activities_;
  std::vector<Event> events_;
  std::optional<Error> nextFailure_;
  mutable long nextId_ = 1;
};
