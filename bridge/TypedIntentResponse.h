// Common part of the answers of the four activity intents: the response code and the name of the
// activity type that the assistant speaks. The application, the Today widget and the intents
// extension must agree on the codes, so they live with the response classes. Not thread-safe.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/intents/IntentResponse.h"

namespace siri {

class TypedIntentResponse : public IntentResponse {
 public:
  using IntentResponse::IntentResponse;

  const std::optional<std::string>& type() const { return type_; }
  void setType(std::optional<std::string> type) { type_ = std::move(type); }

 private:
  std::optional<std::string> type_;
};

}  // namespace siri
