// The stop intent: stop the running activities.
// Not thread-safe.
#pragma once
#include <optional>
#include <string>

#include "platform/intents/Intent.h"

namespace siri {

class StopIntent : public Intent {
 public:
  std::string intentName() const override { return "StopIntent"; }
};

}  // namespace siri
