// The system's Live Activities (lock screen and island): requests, updates and ends, with the
// person's switch that allows them. States travel encoded, as between processes. Every call is
// recorded in order as an event (tests read events()); a test can make the next request fail.
// Calls complete before they return. Thread-safe; forgotten on a SharedInstances reset.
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

  // The person's setting; on by default.
  bool areActivitiesEnabled() const;
  void setActivitiesEnabled(bool enabled);

  // A new activity; its id, or absent with *error when refused (disabled, or a failure set up
  // by failNextRequest).
  std::optional<std::string> request(const std::string& attributesType,
                                     const std::string& attributes, const std::string& contentState,
                                     Error* error = nullptr);
  // The activities of the type that have not ended, oldest first.
  std::vector<LiveActivity> activities(const std::string& attributesType) const;
  // False for an unknown or ended activity.
  bool update(const std::string& id, const std::string& contentState);
  bool end(const std::string& id, const std::optional<std::string>& finalContentState,
           LiveActivityDismissal dismissal);

  std::vector<Event> events() const;
  std::vector<LiveActivity> allActivities() const;  // ended ones included
  void failNextRequest(Error error);
  void reset();

 private:
  LiveActivityCenter() = default;
  mutable std::mutex mutex_;
  bool enabled_ = true;
  std::vector<LiveActivity> activities_;
  std::vector<Event> events_;
  std::optional<Error> nextFailure_;
  long nextId_ = 1;
};
