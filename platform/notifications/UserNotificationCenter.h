// The notification centre of the process: pending requests by identifier. A request added under
// an identifier already pending replaces it. Completions are called on the calling thread before
// the call returns. Nothing leaves the process; tests read pendingRequests(). Thread-safe; the
// pending list is forgotten on a SharedInstances reset.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/notifications/NotificationRequest.h"

class UserNotificationCenter {
 public:
  static UserNotificationCenter& currentNotificationCenter();

  void addNotificationRequest(const NotificationRequest& request,
                              const std::function<void(const Error*)>& completion = nullptr);
  void getPendingNotificationRequests(
      const std::function<void(const std::vector<NotificationRequest>&)>& completion);
  void removePendingNotificationRequestsWithIdentifiers(const std::vector<std::string>& ids);
  void removeAllPendingNotificationRequests();

  std::vector<NotificationRequest> pendingRequests() const;

 private:
  UserNotificationCenter() = default;
  mutable std::mutex mutex_;
  std::vector<NotificationRequest> pending_;
};
