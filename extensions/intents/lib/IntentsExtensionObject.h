// What the intents extension hands the system for an intent: the principal object or one of the
// handlers. The system finds out which intent a handler serves by the handling interface it
// implements. Not thread-safe.
#pragma once

class IntentsExtensionObject {
 public:
  virtual ~IntentsExtensionObject() = default;
  // Whether the last answer failed because another process held the shared data past the busy
  // timeout (the handlers' failure codes do not tell that apart from "not found").
  virtual bool dataBusy() const { return false; }
};
