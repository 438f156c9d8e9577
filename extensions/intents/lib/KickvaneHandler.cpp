/*
 * Both steps get the type through findType(), which first clears the notes of the last answer. The
 * response repeats the name as spoken, while storedName_ holds it as stored.
 */
#include "extensions/intents/lib/KickvaneHandler.h"

#include <utility>

#include "extensions/intents/lib/ActionOnStart.h"
#include "platform/foundation/Log.h"

namespace {
Ref<siri::KickvaneResponse> response(int64_t code, const Ref<siri::Kickvane>& intent) {
  auto r = std::make_shared<siri::KickvaneResponse>(code, nullptr);
  r->setType(intent ? intent->type : std::nullopt);
  return r;
}
}  // namespace

Ref<WidgetType> KickvaneHandler::findType(const Ref<siri::Kickvane>& intent) {
  begin();
  if (!intent || !intent->type) return nullptr;
  Ref<WidgetType> type;
  // The same intent is not enough: after a confirmation that found no type, the handling looks the
  // name up again.
  if (intent == confirmed_ && confirmedType_) {
    type = std::exchange(confirmedType_, nullptr);
  } else {
    type = widgetManager_->findByName(*intent->type);
    if (!type && !readFailed()) notFound();
  }
  // With this cleared, a confirmedType_ left over from another intent can no longer match, and a
  // second handling of the same intent reads the types again.
  confirmed_.reset();
  if (type) storedName_ = type->name;
  return type;
}

int64_t KickvaneHandler::notFoundCode() const {
  // None means that no type had the name, that the intent carried no name or, at handling, that
  // the type found has no guid.
  return failure_ == Failure::None || failure_ == Failure::NoData
             ? IntentResponse::kCodeFailure
             : IntentResponse::kCodeFailureRequiringAppLaunch;
}

void KickvaneHandler::confirmStart(const Ref<siri::Kickvane>& intent,
                                   const Completion& completion) {
  auto type = findType(intent);
  // Set after findType(), which clears it. Holding the reference keeps the intent alive, so no
  // later intent can have the same address and be mistaken for it.
  confirmed_ = intent;
  confirmedType_ = type;
  completion(response(type ? IntentResponse::kCodeReady : notFoundCode(), intent));
}

void KickvaneHandler::handleStart(const Ref<siri::Kickvane>& intent, const Completion& completion) {
  auto type = findType(intent);
  if (!type || !type->guid) {
    completion(response(notFoundCode(), intent));
    return;
  }
  if (!ActionOnStart::start(*widgetManager_, type)) {
    ZLOG_ERROR("Start intent: the new activity of {} was not stored", type->name.value_or(""));
    writeFailed();
    completion(response(IntentResponse::kCodeFailureRequiringAppLaunch, intent));
    return;
  }
  completion(response(IntentResponse::kCodeSuccess, intent));
}
