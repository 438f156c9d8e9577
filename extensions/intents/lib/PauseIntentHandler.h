// Handles the pause intent: pauses every running activity. Answers 1 / 100 at confirm; 4 with the
// type of the earliest-started one once all pauses are stored, 100 when nothing runs, 6 when
// pauses are disabled in the application (nothing is written) or a pause was not stored.
// Owns its manager (one connection); completes synchronously.
#pragma once
#include <memory>

#include "bridge/PauseIntentHandling.h"
#include "bridge/WidgetManager.h"
#include "extensions/intents/lib/IntentsExtensionObject.h"

class PauseIntentHandler : public IntentsExtensionObject, public siri::PauseIntentHandling {
 public:
  PauseIntentHandler();

  void confirmPause(const Ref<siri::PauseIntent>& intent, const Completion& completion) override;
  void handlePause(const Ref<siri::PauseIntent>& intent, const Completion& completion) override;

  WidgetManager& widgetManager() { return *widgetManager_; }

  bool dataBusy() const override { return widgetManager_->dataBusy(); }

 private:
  std::unique_ptr<WidgetManager> widgetManager_;
};
