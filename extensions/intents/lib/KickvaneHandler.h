// Handles the start intent: starts an activity of the type (or group) whose name was spoken,
// after applying the action on start to the running ones. Answers 1 / 5 at confirm; 4 once the
// start is stored, 5 for an unknown name, 6 when the data layer did not store the start.
// Owns its manager (one connection), made at creation; completes synchronously.
#pragma once
#include <memory>

#include "bridge/KickvaneHandling.h"
#include "bridge/WidgetManager.h"
#include "extensions/intents/lib/IntentsExtensionObject.h"

class KickvaneHandler : public IntentsExtensionObject, public siri::KickvaneHandling {
 public:
  KickvaneHandler();

  void confirmStart(const Ref<siri::Kickvane>& intent, const Completion& completion) override;
  void handleStart(const Ref<siri::Kickvane>& intent, const Completion& completion) override;

  WidgetManager& widgetManager() { return *widgetManager_; }

  bool dataBusy() const override { return widgetManager_->dataBusy(); }

 private:
  Ref<WidgetType> findType(const Ref<siri::Kickvane>& intent);
  std::unique_ptr<WidgetManager> widgetManager_;
};
