// The application's notification centre: pending requests by identifier. A request added under
// an identifier already pending replaces it. The system keeps the list in the device home
// ("System/PendingNotifications.json"), so the application and its extensions share it across
// processes. Completions are called on the calling thread before the call returns. Nothing is
// ever shown; tests read pendingRequests(). Thread-safe.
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
  mutable std::vector<NotificationRequest> pending_;  // the last read of the list
};
