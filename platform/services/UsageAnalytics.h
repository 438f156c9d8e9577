// The usage-analytics services as local recorders: each named event with its properties is kept
// in order of tracking, for the tests and the shell to read. Nothing leaves the process. The
// application uses two services, reached as first() and second(); both are cleared on a
// SharedInstances reset. Thread-safe.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct AnalyticsEvent {
  std::string name;
  Value properties;  // a dictionary, or null for none
  bool operator==(const AnalyticsEvent&) const = default;
};

class UsageAnalytics {
 public:
  static UsageAnalytics& first();
  static UsageAnalytics& second();

  void track(const std::string& event, const Value& properties = Value());
  std::vector<AnalyticsEvent> events() const;
  void clear();

 private:
  UsageAnalytics() = default;
  static UsageAnalytics& make();

  mutable std::mutex mutex_;
  std::vector<AnalyticsEvent> events_;
};
