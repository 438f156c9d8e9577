#include "platform/widgets/LiveActivityCenter.h"

#include "platform/foundation/SharedInstances.h"

LiveActivityCenter& LiveActivityCenter::shared() {
  static LiveActivityCenter* center = [] {
    auto* made = new LiveActivityCenter();
    SharedInstances::registerReset([made] { made->reset(); });
    return made;
  }();
  return *center;
}

bool LiveActivityCenter::areActivitiesEnabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

void LiveActivityCenter::setActivitiesEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
}

std::optional<std::string> LiveActivityCenter::request(const std::string& attributesType,
                                                       const std::string& attributes,
                                                       const std::string& contentState,
                                                       Error* error) {
  std::lock_guard lock(mutex_);
  if (nextFailure_ || !enabled_) {
    Error e = nextFailure_.value_or(Error{"LiveActivity", 1, "Live Activities are disabled", ""});
    nextFailure_.reset();
    if (error) *error = e;
    return std::nullopt;
  }
  LiveActivity a;
  a.id = "live-" + std::to_string(nextId_++);
  a.attributesType = attributesType;
  a.attributes = attributes;
  a.contentState = contentState;
  activities_.push_back(a);
  events_.push_back({EventKind::Request, a.id, contentState});
  return a.id;
}

std::vector<LiveActivity> LiveActivityCenter::activities(const std::string& attributesType) const {
  std::lock_guard lock(mutex_);
  std::vector<LiveActivity> out;
  for (const auto& a : activities_)
    if (!a.ended && a.attributesType == attributesType) out.push_back(a);
  return out;
}

bool LiveActivityCenter::update(const std::string& id, const std::string& contentState) {
  std::lock_guard lock(mutex_);
  for (auto& a : activities_) {
    if (a.id != id || a.ended) continue;
    a.contentState = contentState;
    events_.push_back({EventKind::Update, id, contentState});
    return true;
  }
  return false;
}

bool LiveActivityCenter::end(const std::string& id,
                             const std::optional<std::string>& finalContentState,
                             LiveActivityDismissal dismissal) {
  std::lock_guard lock(mutex_);
  for (auto& a : activities_) {
    if (a.id != id || a.ended) continue;
    if (finalContentState) a.contentState = *finalContentState;
    a.ended = true;
    a.dismissal = dismissal;
    events_.push_back({EventKind::End, id, ""});
    return true;
  }
  return false;
}

std::vector<LiveActivityCenter::Event> LiveActivityCenter::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<LiveActivity> LiveActivityCenter::allActivities() const {
  std::lock_guard lock(mutex_);
  return activities_;
}

void LiveActivityCenter::failNextRequest(Error error) {
  std::lock_guard lock(mutex_);
  nextFailure_ = std::move(error);
}

void LiveActivityCenter::reset() {
  std::lock_guard lock(mutex_);
  enabled_ = true;
  activities_.clear();
  events_.clear();
  nextFailure_.reset();
  nextId_ = 1;
}
