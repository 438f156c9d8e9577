// An older-style local notification: when it fires, what it says, and its details.
#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace ui {

struct LocalNotification {
  std::optional<Date> fireDate;
  std::string alertBody;
  std::string alertAction;
  std::string soundName;
  long applicationIconBadgeNumber = 0;
  int repeatInterval = 0;  // 0: once; otherwise a calendar unit
  Value userInfo;          // a dictionary or null
  // The request of the system's notification centre (UserNotificationCenter) this one stands for
  // in the process, if any: once delivered, the request is no longer pending, in any process.
  std::string requestIdentifier;
  bool operator==(const LocalNotification&) const = default;
};

}  // namespace ui
