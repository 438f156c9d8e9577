// The system's side of the intents extension, for the command-line host and tests: asks the
// principal object for a handler, lets it confirm, and lets it handle only when it confirmed
// ready, as the assistant does. Caller's thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "extensions/intents/lib/IntentsExtensionObject.h"
#include "platform/foundation/Ref.h"
#include "platform/intents/Intent.h"

struct IntentOutcome {
  int64_t confirmCode = 0;
  std::optional<int64_t> handleCode;  // absent when the confirm step did not answer ready
  std::optional<std::string> type;    // the type named by the last answer, as the answer has it
  // The last answer's type as stored, and why it failed where the code does not tell.
  std::optional<std::string> storedType;
  IntentsExtensionObject::Failure failure = IntentsExtensionObject::Failure::None;
  std::string failureReason;
  bool removedAsTooShort = false;  // a stop or pause that removed an activity under the minimum
  std::vector<std::string> othersNotKept;  // what a start or resume closed before its start
  // The code the run ended with: the handle step's, else the confirm step's.
  int64_t finalCode() const { return handleCode.value_or(confirmCode); }
};

class IntentHost {
 public:
  // An intent nobody handles answers 0 (unspecified) at confirm.
  static IntentOutcome run(const Ref<Intent>& intent);
};
