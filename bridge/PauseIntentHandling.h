// What a handler of the pause intent provides: the required handle step and an optional confirm
// step (by default it answers "ready", code 1). Each completion receives the response; a handler
// calls it exactly once.
#pragma once
#include <functional>

#include "bridge/PauseIntent.h"
#include "bridge/PauseIntentResponse.h"

namespace siri {

class PauseIntentHandling {
 public:
  using Completion = std::function<void(Ref<PauseIntentResponse>)>;
  virtual ~PauseIntentHandling() = default;
  virtual void handlePause(const Ref<PauseIntent>& intent, const Completion& completion) = 0;
  virtual void confirmPause(const Ref<PauseIntent>& intent, const Completion& completion) {
    (void)intent;
    completion(std::make_shared<PauseIntentResponse>(IntentResponse::kCodeReady, nullptr));
  }
};

}  // namespace siri
