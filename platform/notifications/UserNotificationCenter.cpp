#include "platform/notifications/UserNotificationCenter.h"

#include <algorithm>

#include "platform/foundation/SharedInstances.h"

UserNotificationCenter& UserNotificationCenter::currentNotificationCenter() {
  static UserNotificationCenter* center = [] {
    auto* made = new UserNotificationCenter();
    SharedInstances::registerReset([made] { made->removeAllPendingNotificationRequests(); });
    return made;
  }();
  return *center;
}

void UserNotificationCenter::addNotificationRequest(
    const NotificationRequest& request, const std::function<void(const Error*)>& completion) {
  {
    std::lock_guard lock(mutex_);
    std::erase_if(pending_,
                  [&](const NotificationRequest& r) { return r.identifier == request.identifier; });
    pending_.push_back(request);
  }
  if (completion) completion(nullptr);
}

void UserNotificationCenter::getPendingNotificationRequests(
    const std::function<void(const std::vector<NotificationRequest>&)>& completion) {
  const auto copy = pendingRequests();
  if (completion) completion(copy);
}

void UserNotificationCenter::removePendingNotificationRequestsWithIdentifiers(
    const std::vector<std::string>& ids) {
  std::lock_guard lock(mutex_);
  std::erase_if(pending_, [&](const NotificationRequest& r) {
    return std::find(ids.begin(), ids.end(), r.identifier) != ids.end();
  });
}

void UserNotificationCenter::removeAllPendingNotificationRequests() {
  std::lock_guard lock(mutex_);
  pending_.clear();
}

std::vector<NotificationRequest> UserNotificationCenter::pendingRequests() const {
  std::lock_guard lock(mutex_);
  return pending_;
}
