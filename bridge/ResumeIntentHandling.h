// What a handler of the resume intent provides: the required handle step and an optional confirm
// step (by default it answers "ready", code 1). Each completion receives the response; a handler
// calls it exactly once.
#pragma once
#include <functional>

#include "bridge/ResumeIntent.h"
#include "bridge/ResumeIntentResponse.h"

namespace siri {

class ResumeIntentHandling {
 public:
  using Completion = std::function<void(Ref<ResumeIntentResponse>)>;
  virtual ~ResumeIntentHandling() = default;
  virtual void handleResume(const Ref<ResumeIntent>& intent, const Completion& completion) = 0;
  virtual void confirmResume(const Ref<ResumeIntent>& intent, const Completion& completion) {
    (void)intent;
    completion(std::make_shared<ResumeIntentResponse>(IntentResponse::kCodeReady, nullptr));
  }
};

}  // namespace siri
