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
  bool operator==(const LocalNotification&) const = default;
};

}  // namespace ui
