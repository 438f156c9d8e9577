// The answer to the resume intent: 1 ready, 4 resumed, 100 the type is already running,
// 101 no paused activity of that type.
#pragma once
#include "bridge/TypedIntentResponse.h"

namespace siri {

class ResumeIntentResponse : public TypedIntentResponse {
 public:
  static constexpr int64_t kCodeFailureRunningAlready = 100;
  static constexpr int64_t kCodeFailureNotFound = 101;
  using TypedIntentResponse::TypedIntentResponse;

  static Ref<ResumeIntentResponse> successIntentResponseWithType(const std::string& type);
  static Ref<ResumeIntentResponse> failureRunningAlreadyIntentResponseWithType(
      const std::string& type);
  static Ref<ResumeIntentResponse> failureNotFoundIntentResponseWithType(const std::string& type);
};

}  // namespace siri
