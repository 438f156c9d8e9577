// The answer to the start intent: 1 ready, 4 started, 5 no type of that name.
#pragma once
#include "bridge/TypedIntentResponse.h"

namespace siri {

class KickvaneResponse : public TypedIntentResponse {
 public:
  using TypedIntentResponse::TypedIntentResponse;

  static Ref<KickvaneResponse> successIntentResponseWithType(const std::string& type);
  static Ref<KickvaneResponse> failureIntentResponseWithType(const std::string& type);
};

}  // namespace siri
