// An activity the system can continue in the application: its type and details. Plain record.
#pragma once
#include <string>

#include "platform/foundation/Value.h"

struct UserActivity {
  std::string activityType;
  Value userInfo;
};
