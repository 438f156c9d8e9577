// The factories of the four intent responses: each makes a response with its code, no user
// activity and the type name.
#include "bridge/KickvaneResponse.h"
#include "bridge/PauseIntentResponse.h"
#include "bridge/ResumeIntentResponse.h"
#include "bridge/StopIntentResponse.h"

namespace siri {
namespace {
// R cannot be deduced from the arguments, so each factory names it and gets its own concrete
// response type back. R needs a constructor taking a code and a user activity, and setType.
template <class R>
Ref<R> make(int64_t code, const std::string& type) {
  auto r = std::make_shared<R>(code, nullptr);
  r->setType(type);
  return r;
}
}  // namespace

Ref<KickvaneResponse> KickvaneResponse::successIntentResponseWithType(const std::string& type) {
  return make<KickvaneResponse>(kCodeSuccess, type);
}
// Differs from the success answer only in its code; the type name is still carried, so the answer
// can repeat what was asked for.
Ref<KickvaneResponse> KickvaneResponse::failureIntentResponseWithType(const std::string& type) {
  return make<KickvaneResponse>(kCodeFailure, type);
}
Ref<StopIntentResponse> StopIntentResponse::successIntentResponseWithType(const std::string& type) {
  return make<StopIntentResponse>(kCodeSuccess, type);
}
Ref<PauseIntentResponse> PauseIntentResponse::successIntentResponseWithType(
    const std::string& type) {
  return make<PauseIntentResponse>(kCodeSuccess, type);
}
Ref<ResumeIntentResponse> ResumeIntentResponse::successIntentResponseWithType(
    const std::string& type) {
  return make<ResumeIntentResponse>(kCodeSuccess, type);
}
// This code is 100, which the pause response uses for "nothing is running": a code has meaning
// only together with its response class.
Ref<ResumeIntentResponse> ResumeIntentResponse::failureRunningAlreadyIntentResponseWithType(
    const std::string& type) {
  return make<ResumeIntentResponse>(kCodeFailureRunningAlready, type);
}
Ref<ResumeIntentResponse> ResumeIntentResponse::failureNotFoundIntentResponseWithType(
    const std::string& type) {
  return make<ResumeIntentResponse>(kCodeFailureNotFound, type);
}

}  // namespace siri
