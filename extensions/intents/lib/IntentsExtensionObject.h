// What the intents extension hands the system for an intent: the principal object or one of the
// handlers. The system finds out which intent a handler serves by the handling interface it
// implements. Not thread-safe.
#pragma once

class IntentsExtensionObject {
 public:
  virtual ~IntentsExtensionObject() = default;
};
