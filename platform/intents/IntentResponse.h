// Base of the answers to intents: a response code and an optional activity with which the
// system may open the application. The standard codes are below; intent definitions add custom
// failure codes from 100. Not thread-safe.
#pragma once
#include <cstdint>

#include "platform/foundation/Ref.h"
#include "platform/intents/UserActivity.h"

class IntentResponse {
 public:
  static constexpr int64_t kCodeUnspecified = 0;
  static constexpr int64_t kCodeReady = 1;
  static constexpr int64_t kCodeContinueInApp = 2;
  static constexpr int64_t kCodeInProgress = 3;
  static constexpr int64_t kCodeSuccess = 4;
  static constexpr int64_t kCodeFailure = 5;
  static constexpr int64_t kCodeFailureRequiringAppLaunch = 6;

  IntentResponse(int64_t code, Ref<UserActivity> userActivity)
      : code_(code), userActivity_(std::move(userActivity)) {}
  virtual ~IntentResponse() = default;

  int64_t code() const { return code_; }
  void setCode(int64_t code) { code_ = code; }
  const Ref<UserActivity>& userActivity() const { return userActivity_; }
  void setUserActivity(Ref<UserActivity> activity) { userActivity_ = std::move(activity); }

 private:
  int64_t code_;
  Ref<UserActivity> userActivity_;
};
