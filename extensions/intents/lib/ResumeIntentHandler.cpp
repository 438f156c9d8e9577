/*
 * Finds the open activity whose type has the spoken name and resumes it when it is paused. match()
 * searches and leaves the stored name and any failure in the shared fields; codeFor() turns its
 * result and failure_ into a code, so it has to follow match() directly. The handling searches
 * afresh and takes nothing over from the confirmation.
 */
#include "extensions/intents/lib/ResumeIntentHandler.h"

#include "extensions/intents/lib/ActionOnStart.h"
#include "platform/foundation/CaseFolding.h"
#include "platform/foundation/Log.h"

using siri::ResumeIntentResponse;

namespace {
Ref<ResumeIntentResponse> response(int64_t code, const Ref<siri::ResumeIntent>& intent) {
  auto r = std::make_shared<ResumeIntentResponse>(code, nullptr);
  r->setType(intent ? intent->type : std::nullopt);
  return r;
}
}  // namespace

Ref<WidgetActivity> ResumeIntentHandler::match(const Ref<siri::ResumeIntent>& intent) {
  begin();
  if (!intent || !intent->type) return nullptr;
  const std::string wanted = caseFolded(*intent->type);
  const auto open = widgetManager_->findActivities();
  // Checked before the types are read, since that read would replace the result of this one, and
  // an empty list from a failed read would then pass for "not found".
  if (readFailed()) return nullptr;
  // The types are read once, whatever the number of open activities.
  const auto types = widgetManager_->findAllTypes();
  if (readFailed()) return nullptr;
  // The first match ends the search whatever its state: if a running activity of the name comes
  // before a paused one, the answer is 100 and the paused one is not resumed.
  for (const auto& activity : open) {
    auto type = activity->categoryGuid
                    ? WidgetManager::typeWithId(types, *activity->categoryGuid)
                    : nullptr;
    if (type && type->name && caseFolded(*type->name) == wanted) {
      storedName_ = type->name;
      return activity;
    }
  }
  // Said of a type that exists, "not found" names it as stored.
  if (auto type = WidgetManager::typeNamed(types, *intent->type)) storedName_ = type->name;
  notFound();
  return nullptr;
}

int64_t ResumeIntentHandler::codeFor(const Ref<WidgetActivity>& found) const {
  // A missing name, no match and a missing database all give 101; a failed read gives 6.
  if (!found)
    return failure_ == Failure::None || failure_ == Failure::NoData
               ? ResumeIntentResponse::kCodeFailureNotFound
               : IntentResponse::kCodeFailureRequiringAppLaunch;
  return found->state == 1 ? ResumeIntentResponse::kCodeFailureRunningAlready
                           : IntentResponse::kCodeReady;
}

void ResumeIntentHandler::confirmResume(const Ref<siri::ResumeIntent>& intent,
                                        const Completion& completion) {
  completion(response(codeFor(match(intent)), intent));
}

void ResumeIntentHandler::handleResume(const Ref<siri::ResumeIntent>& intent,
                                       const Completion& completion) {
  auto found = match(intent);
  int64_t code = codeFor(found);
  if (code == IntentResponse::kCodeReady) {
    // Ready is given only for a match that is not null, so `found` can be used here and in the log
    // line below.
    if (ActionOnStart::resume(*widgetManager_, found)) {
      code = IntentResponse::kCodeSuccess;
    } else if (widgetManager_->changedElsewhere()) {
      // Run again or stopped by another process meanwhile: answer what is true now.
      code = codeFor(match(intent));
      // Ready would be no answer to a handling. The resume is tried only once, so a match that
      // still looks paused is answered with 100.
      if (code == IntentResponse::kCodeReady) code = ResumeIntentResponse::kCodeFailureRunningAlready;
    } else {
      ZLOG_ERROR("Resume intent: not stored for {}", found->description());
      writeFailed();
      code = IntentResponse::kCodeFailureRequiringAppLaunch;
    }
  }
  completion(response(code, intent));
}
