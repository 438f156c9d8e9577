// The start intent: start an activity of the named type. It carries the name of the intents
// extension that handles it; the namespace keeps the two apart.
// Not thread-safe.
#pragma once
#include <optional>
#include <string>

#include "platform/intents/Intent.h"

namespace siri {

class Kickvane : public Intent {
 public:
  std::string intentName() const override { return "Kickvane"; }

  std::optional<std::string> type;  // the activity type's name, as spoken
};

}  // namespace siri
