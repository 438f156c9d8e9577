#include "tests/support/TestHooks.h"

#include <cstdlib>
#include <ctime>

namespace testhooks {
void pinZone(const std::string& olsonName) {
  // Replaced by the platform's TimeZone default once the calendar layer exists.
  setenv("TZ", olsonName.c_str(), 1);
  tzset();
}
}  // namespace testhooks
