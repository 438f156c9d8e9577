// The pause intent: pause the running activities.
// Not thread-safe.
#pragma once
#include <optional>
#include <string>

#include "platform/intents/Intent.h"

namespace siri {

class PauseIntent : public Intent {
 public:
  std::string intentName() const override { return "PauseIntent"; }
};

}  // namespace siri
