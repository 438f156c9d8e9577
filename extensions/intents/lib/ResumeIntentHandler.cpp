#include "extensions/intents/lib/ResumeIntentHandler.h"

#include "extensions/intents/lib/ActionOnStart.h"
#include "platform/foundation/CaseFolding.h"
#include "platform/foundation/Log.h"

using siri::ResumeIntentResponse;

namespace {
std::string lower(const std::string& s) { return caseFolded(s); }
Ref<ResumeIntentResponse> response(int64_t code, const Ref<siri::ResumeIntent>& intent) {
  auto r = std::make_shared<ResumeIntentResponse>(code, nullptr);
  r->setType(intent ? intent->type : std::nullopt);
  return r;
}
}  // namespace

ResumeIntentHandler::ResumeIntentHandler()
    : widgetManager_(std::make_unique<WidgetManager>(WidgetManager::defaultDatabasePath())) {}

Ref<WidgetActivity> ResumeIntentHandler::match(const Ref<siri::ResumeIntent>& intent) {
  if (!intent || !intent->type) return nullptr;
  const std::string wanted = lower(*intent->type);
  for (const auto& activity : widgetManager_->findActivities()) {
    auto type =
        activity->categoryGuid ? widgetManager_->findById(*activity->categoryGuid) : nullptr;
    if (type && type->name && lower(*type->name) == wanted) return activity;
  }
  return nullptr;
}

void ResumeIntentHandler::confirmResume(const Ref<siri::ResumeIntent>& intent,
                                        const Completion& completion) {
  auto found = match(intent);
  const int64_t code = !found && widgetManager_->lastReadFailed() ? IntentResponse::kCodeFailure
                       : !found ? ResumeIntentResponse::kCodeFailureNotFound
                       : found->state == 1 ? ResumeIntentResponse::kCodeFailureRunningAlready
                                           : IntentResponse::kCodeReady;
  completion(response(code, intent));
}

void ResumeIntentHandler::handleResume(const Ref<siri::ResumeIntent>& intent,
                                       const Completion& completion) {
  auto found = match(intent);
  if (!found) {
    completion(response(ResumeIntentResponse::kCodeFailureNotFound, intent));
    return;
  }
  if (found->state == 1) {
    completion(response(ResumeIntentResponse::kCodeFailureRunningAlready, intent));
    return;
  }
  if (!ActionOnStart::resume(*widgetManager_, found)) {
    ZLOG_ERROR("Resume intent: not stored for {}", found->description());
    completion(response(IntentResponse::kCodeFailureRequiringAppLaunch, intent));
    return;
  }
  completion(response(IntentResponse::kCodeSuccess, intent));
}
