// The intents extension's principal object: for each intent the system runs, it makes a new
// handler of the intent's kind (and with it a new database connection). It holds nothing.
// Called on a queue of the system's choosing.
#pragma once
#include "extensions/intents/lib/IntentsExtensionObject.h"
#include "platform/foundation/Ref.h"
#include "platform/intents/Intent.h"

class IntentHandler : public IntentsExtensionObject,
                      public std::enable_shared_from_this<IntentHandler> {
 public:
  // A new handler chosen by the intent's class (start, pause, stop, resume, in that order of
  // tests); the principal itself for any other intent, which it does not handle.
  Ref<IntentsExtensionObject> handlerForIntent(const Ref<Intent>& intent);
};
