#include "extensions/intents/lib/KickvaneHandler.h"

#include "extensions/intents/lib/ActionOnStart.h"
#include "platform/foundation/Log.h"

namespace {
Ref<siri::KickvaneResponse> response(int64_t code, const Ref<siri::Kickvane>& intent) {
  auto r = std::make_shared<siri::KickvaneResponse>(code, nullptr);
  r->setType(intent ? intent->type : std::nullopt);
  return r;
}
}  // namespace

KickvaneHandler::KickvaneHandler()
    : widgetManager_(std::make_unique<WidgetManager>(WidgetManager::defaultDatabasePath())) {}

Ref<WidgetType> KickvaneHandler::findType(const Ref<siri::Kickvane>& intent) {
  if (!intent || !intent->type) return nullptr;
  return widgetManager_->findByName(*intent->type);
}

void KickvaneHandler::confirmStart(const Ref<siri::Kickvane>& intent,
                                   const Completion& completion) {
  completion(response(findType(intent) ? IntentResponse::kCodeReady : IntentResponse::kCodeFailure,
                      intent));
}

void KickvaneHandler::handleStart(const Ref<siri::Kickvane>& intent, const Completion& completion) {
  auto type = findType(intent);
  if (!type || !type->guid) {
    completion(response(IntentResponse::kCodeFailure, intent));
    return;
  }
  if (!ActionOnStart::start(*widgetManager_, *type->guid)) {
    ZLOG_ERROR("Start intent: the new activity of {} was not stored", type->name.value_or(""));
    completion(response(IntentResponse::kCodeFailureRequiringAppLaunch, intent));
    return;
  }
  completion(response(IntentResponse::kCodeSuccess, intent));
}
