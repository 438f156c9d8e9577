// The home-screen widget host's reload requests: each request to reload the timelines of a widget
// kind is recorded (tests read reloadedKinds()). Thread-safe; forgotten on a SharedInstances reset.
#pragma once
#include <mutex>
#include <string>
#include <vector>

class WidgetCenter {
 public:
  static constexpr const char* kAllKinds = "*";

  static WidgetCenter& shared();

  void reloadTimelinesOfKind(const std::string& kind);
  void reloadAllTimelines();  // recorded as kAllKinds

  std::vector<std::string> reloadedKinds() const;
  void clear();

 private:
  WidgetCenter() = default;
  mutable std::mutex mutex_;
  std::vector<std::string> reloads_;
};
