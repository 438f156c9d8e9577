#include "tests/support/TestHooks.h"

#include <gtest/gtest.h>

#include "platform/foundation/TimeZone.h"

namespace testhooks {
void pinZone(const std::string& olsonName) {
  auto zone = TimeZone::timeZoneWithName(olsonName);
  ASSERT_TRUE(zone.has_value()) << "unknown time zone " << olsonName;
  TimeZone::setDefaultTimeZone(*zone);
}
}  // namespace testhooks
