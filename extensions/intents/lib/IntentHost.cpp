/*
 * Takes one intent from the choice of its handler to a filled outcome. The confirm and handle
 * methods have their own names and intent types in each handler class, so run() finds the class by
 * casts and passes the matching pair to drive(). Both steps run on the same handler object, which
 * lets the handling use what the confirmation kept.
 */
#include "extensions/intents/lib/IntentHost.h"

#include "extensions/intents/lib/IntentHandler.h"
#include "extensions/intents/lib/KickvaneHandler.h"
#include "extensions/intents/lib/PauseIntentHandler.h"
#include "extensions/intents/lib/ResumeIntentHandler.h"
#include "extensions/intents/lib/StopIntentHandler.h"

namespace {

// Confirm, then handle when ready; each completion is called synchronously.
template <class Handling, class IntentT, class Confirm, class Handle>
IntentOutcome drive(Handling& handler, const Ref<IntentT>& intent, Confirm confirm, Handle handle) {
  IntentOutcome outcome;
  // Runs inside each completion, while the handler's notes still belong to that answer. The handle
  // step overwrites the type, stored name and failure that the confirm step left.
  auto answered = [&](auto response) {
    outcome.type = response->type();
    outcome.storedType = handler.storedTypeName();
    outcome.failure = handler.failure();
    outcome.removedAsTooShort = handler.removedAsTooShort();
    outcome.othersNotKept = handler.othersNotKept();
    if (outcome.failure == IntentsExtensionObject::Failure::Unreadable)
      outcome.failureReason = handler.failureReason();
  };
  (handler.*confirm)(intent, [&](auto response) {
    outcome.confirmCode = response->code();
    answered(response);
  });
  // Relies on the completion having run inside the call above: were it to come later, confirmCode
  // would still be 0 here and the handling would be skipped.
  if (outcome.confirmCode != IntentResponse::kCodeReady) return outcome;
  (handler.*handle)(intent, [&](auto response) {
    outcome.handleCode = response->code();
    answered(response);
  });
  return outcome;
}

}  // namespace

IntentOutcome IntentHost::run(const Ref<Intent>& intent) {
  auto principal = std::make_shared<IntentHandler>();
  auto handler = principal->handlerForIntent(intent);
  // The static cast of the intent holds because the principal makes this handler only for an
  // intent that passed the dynamic cast to the same class; the branches below rest on the same
  // pairing.
  if (auto h = std::dynamic_pointer_cast<KickvaneHandler>(handler))
    return drive(*h, std::static_pointer_cast<siri::Kickvane>(intent),
                 &KickvaneHandler::confirmStart, &KickvaneHandler::handleStart);
  if (auto h = std::dynamic_pointer_cast<PauseIntentHandler>(handler))
    return drive(*h, std::static_pointer_cast<siri::PauseIntent>(intent),
                 &PauseIntentHandler::confirmPause, &PauseIntentHandler::handlePause);
  if (auto h = std::dynamic_pointer_cast<StopIntentHandler>(handler))
    return drive(*h, std::static_pointer_cast<siri::StopIntent>(intent),
                 &StopIntentHandler::confirmStop, &StopIntentHandler::handleStop);
  if (auto h = std::dynamic_pointer_cast<ResumeIntentHandler>(handler))
    return drive(*h, std::static_pointer_cast<siri::ResumeIntent>(intent),
                 &ResumeIntentHandler::confirmResume, &ResumeIntentHandler::handleResume);
  return IntentOutcome{};
}
