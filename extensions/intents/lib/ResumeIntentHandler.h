// Handles the resume intent: runs again the paused activity of the type whose name was spoken,
// after applying the action on start to the running ones. The first open activity whose type
// name matches (ignoring case) decides: paused 1 / 4, running 100, none 101; 6 when the data
// layer did not store the resume. Owns its manager (one connection); completes synchronously.
#pragma once
#include <memory>

#include "bridge/ResumeIntentHandling.h"
#include "bridge/WidgetManager.h"
#include "extensions/intents/lib/IntentsExtensionObject.h"

class ResumeIntentHandler : public IntentsExtensionObject, public siri::ResumeIntentHandling {
 public:
  ResumeIntentHandler();

  void confirmResume(const Ref<siri::ResumeIntent>& intent, const Completion& completion) override;
  void handleResume(const Ref<siri::ResumeIntent>& intent, const Completion& completion) override;

  WidgetManager& widgetManager() { return *widgetManager_; }

  bool dataBusy() const override { return widgetManager_->dataBusy(); }

 private:
  Ref<WidgetActivity> match(const Ref<siri::ResumeIntent>& intent);
  std::unique_ptr<WidgetManager> widgetManager_;
};
