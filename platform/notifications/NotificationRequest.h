// One scheduled user notification: its identifier, what it shows and when it fires (calendar
// components of one moment, repeating or not). Plain value.
#pragma once
#include <string>

#include "platform/foundation/DateComponents.h"
#include "platform/foundation/Value.h"

struct NotificationRequest {
  std::string identifier;
  std::string title;
  std::string body;
  Value userInfo;  // a dictionary or null
  bool defaultSound = false;
  DateComponents trigger;  // the calendar moment at which it fires
  bool repeats = false;
  bool operator==(const NotificationRequest&) const = default;
};
