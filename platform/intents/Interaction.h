// An intent with its response, donated to the system so that it can suggest the action again.
// Donations are recorded for the process (tests read donatedInteractions()); nothing leaves it.
// Thread-safe; the record is forgotten on a SharedInstances reset.
#pragma once
#include <functional>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Ref.h"
#include "platform/intents/Intent.h"
#include "platform/intents/IntentResponse.h"

class Interaction {
 public:
  Interaction(Ref<Intent> intent, Ref<IntentResponse> response)
      : intent_(std::move(intent)), response_(std::move(response)) {}

  const Ref<Intent>& intent() const { return intent_; }
  const Ref<IntentResponse>& response() const { return response_; }

  // Records the donation; the completion (may be empty) is called at once with no error.
  void donateInteraction(const std::function<void(const Error*)>& completion = nullptr) const;

  static std::vector<Interaction> donatedInteractions();

 private:
  Ref<Intent> intent_;
  Ref<IntentResponse> response_;
};
