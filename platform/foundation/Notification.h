// One posted notification: its name, the posting object (any value, usually empty) and a
// dictionary of details. Handed by const reference to observers during delivery.
#pragma once
#include <any>
#include <string>

#include "platform/foundation/Value.h"

struct Notification {
  std::string name;
  std::any object;
  Value userInfo;  // a dictionary, or null when the poster gave none
};
