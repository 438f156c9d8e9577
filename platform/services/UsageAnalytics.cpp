/*
 * Appends events under a lock to one of two separate recorders, each made on first use with its
 * own reset handler. Readers get a copy of the list, so later tracking does not alter what they
 * hold.
 */
#include "platform/services/UsageAnalytics.h"

#include "platform/foundation/SharedInstances.h"

UsageAnalytics& UsageAnalytics::make() {
  // Not deleted anywhere here, so the pointer held by the reset handler stays valid.
  auto* made = new UsageAnalytics();
  SharedInstances::registerReset([made] { made->clear(); });
  return *made;
}

UsageAnalytics& UsageAnalytics::first() {
  static UsageAnalytics& instance = make();
  return instance;
}

UsageAnalytics& UsageAnalytics::second() {
  static UsageAnalytics& instance = make();
  return instance;
}

void UsageAnalytics::track(const std::string& event, const Value& properties) {
  std::lock_guard lock(mutex_);
  events_.push_back({event, properties});
}

std::vector<AnalyticsEvent> UsageAnalytics::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void UsageAnalytics::clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}
