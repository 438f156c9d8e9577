// The answer to the stop intent: 1 ready, 4 stopped, 100 nothing is running.
#pragma once
#include "bridge/TypedIntentResponse.h"

namespace siri {

class StopIntentResponse : public TypedIntentResponse {
 public:
  static constexpr int64_t kCodeFailureNothingRunning = 100;
  using TypedIntentResponse::TypedIntentResponse;

  static Ref<StopIntentResponse> successIntentResponseWithType(const std::string& type);
};

}  // namespace siri
