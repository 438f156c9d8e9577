#include "extensions/intents/lib/PauseIntentHandler.h"

#include "platform/foundation/Log.h"

using siri::PauseIntentResponse;

namespace {
Ref<PauseIntentResponse> coded(int64_t code) {
  return std::make_shared<PauseIntentResponse>(code, nullptr);
}
}  // namespace

PauseIntentHandler::PauseIntentHandler()
    : widgetManager_(std::make_unique<WidgetManager>(WidgetManager::defaultDatabasePath())) {}

void PauseIntentHandler::confirmPause(const Ref<siri::PauseIntent>&, const Completion& completion) {
  if (widgetManager_->findRunningActivities().empty()) {
    // A read that failed says nothing about what runs.
    completion(coded(widgetManager_->lastReadFailed()
                         ? IntentResponse::kCodeFailure
                         : PauseIntentResponse::kCodeFailureNothingRunning));
  } else if (!widgetManager_->pauseEnabled()) {
    completion(coded(IntentResponse::kCodeFailureRequiringAppLaunch));
  } else {
    completion(coded(IntentResponse::kCodeReady));
  }
}

void PauseIntentHandler::handlePause(const Ref<siri::PauseIntent>&, const Completion& completion) {
  const auto running = widgetManager_->findRunningActivities();
  if (running.empty()) {
    completion(coded(PauseIntentResponse::kCodeFailureNothingRunning));
    return;
  }
  if (!widgetManager_->pauseEnabled()) {
    ZLOG_INFO("Pause intent refused: pauses are disabled");
    completion(coded(IntentResponse::kCodeFailureRequiringAppLaunch));
    return;
  }
  std::optional<std::string> name;
  bool all = true;
  for (const auto& activity : running) {
    auto type =
        activity->categoryGuid ? widgetManager_->findById(*activity->categoryGuid) : nullptr;
    name = type ? type->name : std::nullopt;
    if (!widgetManager_->pauseActivity(activity)) {
      ZLOG_ERROR("Pause intent: not stored for {}", activity->description());
      all = false;
    }
  }
  auto r =
      coded(all ? IntentResponse::kCodeSuccess : IntentResponse::kCodeFailureRequiringAppLaunch);
  if (all) r->setType(name);
  completion(r);
}
