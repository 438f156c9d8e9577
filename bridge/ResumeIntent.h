// The resume intent: run a paused activity of the named type again.
// Not thread-safe.
#pragma once
#include <optional>
#include <string>

#include "platform/intents/Intent.h"

namespace siri {

class ResumeIntent : public Intent {
 public:
  std::string intentName() const override { return "ResumeIntent"; }

  std::optional<std::string> type;  // the activity type's name, as spoken
};

}  // namespace siri
