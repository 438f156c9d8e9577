// Base of the voice-assistant intents: a request with named parameters that a handler answers
// with a response. Subclasses add their parameters. Not thread-safe.
#pragma once
#include <string>

class Intent {
 public:
  virtual ~Intent() = default;
  // The intent's class name as declared in the intent definition.
  virtual std::string intentName() const = 0;
};
