/*
 * Supplies the stop codes and the manager's stopActivity() to the confirm and close steps of
 * DataIntentHandler, which read the activities and choose the answer. Both steps pass the intent's
 * address, so that a handling recognises its own confirmation.
 */
#include "extensions/intents/lib/StopIntentHandler.h"

using siri::StopIntentResponse;

void StopIntentHandler::confirmStop(const Ref<siri::StopIntent>& intent,
                                    const Completion& completion) {
  completion(std::make_shared<StopIntentResponse>(
      confirmRunning(StopIntentResponse::kCodeFailureNothingRunning, intent.get()), nullptr));
}

void StopIntentHandler::handleStop(const Ref<siri::StopIntent>& intent,
                                   const Completion& completion) {
  const int64_t code = closeRunning(StopIntentResponse::kCodeFailureNothingRunning, intent.get(),
                                    [this](const Ref<WidgetActivity>& activity) {
                                      return widgetManager_->stopActivity(activity);
                                    });
  auto r = std::make_shared<StopIntentResponse>(code, nullptr);
  // Other codes leave the response without a type.
  if (code == IntentResponse::kCodeSuccess) r->setType(storedName_);
  completion(r);
}
