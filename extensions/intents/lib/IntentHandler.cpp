/*
 * Tests the intent's class by dynamic casts and makes a fresh handler for the first match, so
 * nothing one handler has kept reaches the next run.
 */
#include "extensions/intents/lib/IntentHandler.h"

#include "extensions/intents/lib/KickvaneHandler.h"
#include "extensions/intents/lib/PauseIntentHandler.h"
#include "extensions/intents/lib/ResumeIntentHandler.h"
#include "extensions/intents/lib/StopIntentHandler.h"

Ref<IntentsExtensionObject> IntentHandler::handlerForIntent(const Ref<Intent>& intent) {
  if (std::dynamic_pointer_cast<siri::Kickvane>(intent)) return std::make_shared<KickvaneHandler>();
  if (std::dynamic_pointer_cast<siri::PauseIntent>(intent))
    return std::make_shared<PauseIntentHandler>();
  if (std::dynamic_pointer_cast<siri::StopIntent>(intent))
    return std::make_shared<StopIntentHandler>();
  if (std::dynamic_pointer_cast<siri::ResumeIntent>(intent))
    return std::make_shared<ResumeIntentHandler>();
  // A null intent ends here too, as each cast of it gives null. shared_from_this() throws unless a
  // shared_ptr already owns this object.
  return shared_from_this();
}
