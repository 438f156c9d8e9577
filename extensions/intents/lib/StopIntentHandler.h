// Handles the stop intent: stops every running activity. Answers 1 / 100 at confirm; 4 with the
// type of the earliest-started one once all stops are stored, 100 when nothing runs, 6 when the
// data layer did not store a stop. Owns its manager (one connection); completes synchronously.
#pragma once
#include <memory>

#include "bridge/StopIntentHandling.h"
#include "bridge/WidgetManager.h"
#include "extensions/intents/lib/IntentsExtensionObject.h"

class StopIntentHandler : public IntentsExtensionObject, public siri::StopIntentHandling {
 public:
  StopIntentHandler();

  void confirmStop(const Ref<siri::StopIntent>& intent, const Completion& completion) override;
  void handleStop(const Ref<siri::StopIntent>& intent, const Completion& completion) override;

  WidgetManager& widgetManager() { return *widgetManager_; }

  bool dataBusy() const override { return widgetManager_->dataBusy(); }

 private:
  std::unique_ptr<WidgetManager> widgetManager_;
};
