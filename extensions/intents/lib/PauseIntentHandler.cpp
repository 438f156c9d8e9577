/*
 * Pauses through the confirm and close steps of DataIntentHandler, with a check of the pause
 * setting added to both. The setting is asked for again at handling, as it may have changed since
 * the confirmation.
 */
#include "extensions/intents/lib/PauseIntentHandler.h"

#include "platform/foundation/Log.h"

using siri::PauseIntentResponse;

int64_t PauseIntentHandler::runningUnlessPausesOff(const void* intent) {
  // The running activities are looked up before the setting: with nothing running the answer is
  // 100 even while pauses are off, and a failed read keeps its own failure. A list read here for a
  // null intent is never taken over by a later handling.
  const int64_t code = confirmRunning(PauseIntentResponse::kCodeFailureNothingRunning, intent);
  if (code != IntentResponse::kCodeReady || widgetManager_->pauseEnabled()) return code;
  ZLOG_INFO("Pause intent refused: pauses are disabled");
  failure_ = Failure::PausesOff;
  return IntentResponse::kCodeFailureRequiringAppLaunch;
}

void PauseIntentHandler::confirmPause(const Ref<siri::PauseIntent>& intent,
                                      const Completion& completion) {
  completion(std::make_shared<PauseIntentResponse>(runningUnlessPausesOff(intent.get()), nullptr));
}

void PauseIntentHandler::handlePause(const Ref<siri::PauseIntent>& intent,
                                     const Completion& completion) {
  // Nothing is written while pauses are disabled.
  const int64_t code =
      widgetManager_->pauseEnabled()
          ? closeRunning(PauseIntentResponse::kCodeFailureNothingRunning, intent.get(),
                         [this](const Ref<WidgetActivity>& activity) {
                           return widgetManager_->pauseActivity(activity);
                         })
          : runningUnlessPausesOff(nullptr);
  auto r = std::make_shared<PauseIntentResponse>(code, nullptr);
  if (code == IntentResponse::kCodeSuccess) r->setType(storedName_);
  completion(r);
}
