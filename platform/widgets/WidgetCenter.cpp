/*
 * Appends each reload request to one mutex-guarded list in call order, repeats included, until
 * clear() empties it.
 */
#include "platform/widgets/WidgetCenter.h"

#include "platform/foundation/SharedInstances.h"

WidgetCenter& WidgetCenter::shared() {
  static WidgetCenter* center = [] {
    auto* made = new WidgetCenter();
    SharedInstances::registerReset([made] { made->clear(); });
    return made;
  }();
  return *center;
}

void WidgetCenter::reloadTimelinesOfKind(const std::string& kind) {
  std::lock_guard lock(mutex_);
  reloads_.push_back(kind);
}

// Takes no lock itself, since reloadTimelinesOfKind() locks the same non-recursive mutex.
void WidgetCenter::reloadAllTimelines() { reloadTimelinesOfKind(kAllKinds); }

std::vector<std::string> WidgetCenter::reloadedKinds() const {
  std::lock_guard lock(mutex_);
  return reloads_;
}

void WidgetCenter::clear() {
  std::lock_guard lock(mutex_);
  reloads_.clear();
}
