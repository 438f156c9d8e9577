/*
 * Keeps shown alerts in a list behind one mutex; readers get copies, so a later record or clear
 * doesn't change what they hold.
 */
#include "platform/foundation/AlertRecorder.h"

#include "platform/foundation/SharedInstances.h"

AlertRecorder& AlertRecorder::sharedInstance() {
  static AlertRecorder* recorder = [] {
    // Never deleted, so the pointer captured by the reset callback stays valid until the process
    // ends.
    auto* made = new AlertRecorder();
    SharedInstances::registerReset([made] { made->clear(); });
    return made;
  }();
  return *recorder;
}

void AlertRecorder::record(RecordedAlert alert) {
  std::lock_guard lock(mutex_);
  alerts_.push_back(std::move(alert));
}

std::vector<RecordedAlert> AlertRecorder::alerts() const {
  std::lock_guard lock(mutex_);
  return alerts_;
}

std::optional<RecordedAlert> AlertRecorder::lastAlert() const {
  std::lock_guard lock(mutex_);
  if (alerts_.empty()) return std::nullopt;
  return alerts_.back();
}

void AlertRecorder::clear() {
  std::lock_guard lock(mutex_);
  alerts_.clear();
}
