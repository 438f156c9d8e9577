#include "extensions/intents/lib/StopIntentHandler.h"

#include "platform/foundation/Log.h"

using siri::StopIntentResponse;

StopIntentHandler::StopIntentHandler()
    : widgetManager_(std::make_unique<WidgetManager>(WidgetManager::defaultDatabasePath())) {}

void StopIntentHandler::confirmStop(const Ref<siri::StopIntent>&, const Completion& completion) {
  const bool running = !widgetManager_->findRunningActivities().empty();
  // A read that failed says nothing about what runs.
  const int64_t code = running                            ? IntentResponse::kCodeReady
                       : widgetManager_->lastReadFailed() ? IntentResponse::kCodeFailure
                                                          : StopIntentResponse::kCodeFailureNothingRunning;
  completion(std::make_shared<StopIntentResponse>(code, nullptr));
}

void StopIntentHandler::handleStop(const Ref<siri::StopIntent>&, const Completion& completion) {
  const auto running = widgetManager_->findRunningActivities();
  if (running.empty()) {
    completion(std::make_shared<StopIntentResponse>(StopIntentResponse::kCodeFailureNothingRunning,
                                                    nullptr));
    return;
  }
  std::optional<std::string> name;
  bool all = true;
  for (const auto& activity : running) {
    auto type =
        activity->categoryGuid ? widgetManager_->findById(*activity->categoryGuid) : nullptr;
    name = type ? type->name : std::nullopt;
    if (!widgetManager_->stopActivity(activity)) {
      ZLOG_ERROR("Stop intent: not stored for {}", activity->description());
      all = false;
    }
  }
  auto r = std::make_shared<StopIntentResponse>(
      all ? IntentResponse::kCodeSuccess : IntentResponse::kCodeFailureRequiringAppLaunch, nullptr);
  if (all) r->setType(name);
  completion(r);
}
