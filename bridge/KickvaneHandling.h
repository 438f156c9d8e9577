// What a handler of the start intent provides: the required handle step and an optional confirm
// step (by default it answers "ready", code 1). Each completion receives the response; a handler
// calls it exactly once.
#pragma once
#include <functional>

#include "bridge/Kickvane.h"
#include "bridge/KickvaneResponse.h"

namespace siri {

class KickvaneHandling {
 public:
  using Completion = std::function<void(Ref<KickvaneResponse>)>;
  virtual ~KickvaneHandling() = default;
  virtual void handleStart(const Ref<Kickvane>& intent, const Completion& completion) = 0;
  virtual void confirmStart(const Ref<Kickvane>& intent, const Completion& completion) {
    (void)intent;
    completion(std::make_shared<KickvaneResponse>(IntentResponse::kCodeReady, nullptr));
  }
};

}  // namespace siri
