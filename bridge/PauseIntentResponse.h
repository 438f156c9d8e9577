// The answer to the pause intent: 1 ready, 4 paused, 100 nothing is running.
#pragma once
#include "bridge/TypedIntentResponse.h"

namespace siri {

class PauseIntentResponse : public TypedIntentResponse {
 public:
  static constexpr int64_t kCodeFailureNothingRunning = 100;
  using TypedIntentResponse::TypedIntentResponse;

  static Ref<PauseIntentResponse> successIntentResponseWithType(const std::string& type);
};

}  // namespace siri
