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
  (handler.*confirm)(intent, [&](auto response) {
    outcome.confirmCode = response->code();
    outcome.type = response->type();
  });
  if (outcome.confirmCode != IntentResponse::kCodeReady) {
    outcome.dataBusy = handler.dataBusy();
    return outcome;
  }
  (handler.*handle)(intent, [&](auto response) {
    outcome.handleCode = response->code();
    outcome.type = response->type();
  });
  outcome.dataBusy = outcome.finalCode() != IntentResponse::kCodeSuccess && handler.dataBusy();
  return outcome;
}

}  // namespace

IntentOutcome IntentHost::run(const Ref<Intent>& intent) {
  auto principal = std::make_shared<IntentHandler>();
  auto handler = principal->handlerForIntent(intent);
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
