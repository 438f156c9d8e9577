// What a handler of the stop intent provides: the required handle step and an optional confirm step
// (by default it answers "ready", code 1). Each completion receives the response; a handler
// calls it exactly once.
#pragma once
#include <functional>

#include "bridge/StopIntent.h"
#include "bridge/StopIntentResponse.h"

namespace siri {

class StopIntentHandling {
 public:
  using Completion = std::function<void(Ref<StopIntentResponse>)>;
  virtual ~StopIntentHandling() = default;
  virtual void handleStop(const Ref<StopIntent>& intent, const Completion& completion) = 0;
  virtual void confirmStop(const Ref<StopIntent>& intent, const Completion& completion) {
    (void)intent;
    completion(std::make_shared<StopIntentResponse>(IntentResponse::kCodeReady, nullptr));
  }
};

}  // namespace siri
