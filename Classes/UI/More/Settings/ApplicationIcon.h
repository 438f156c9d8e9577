// The application's alternate icon as the system keeps it: the name of the chosen alternate icon,
// or nothing for the primary one. A change is answered through a completion with the system's
// error, if any. The choice is kept in the device home, so it survives a restart. Tests can make
// the next changes fail (forgotten on a SharedInstances reset). Main thread.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"

class ApplicationIcon {
 public:
  static std::optional<std::string> alternateIconName();
  // The completion gets the error when the system refused the change; the icon then stays.
  static void setAlternateIconName(const std::optional<std::string>& name,
                                   std::function<void(const std::optional<Error>&)> completion);
  // Makes every following change fail with the error (nothing: succeed again).
  static void setFailure(std::optional<Error> error);
};
