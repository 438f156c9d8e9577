// Handles the resume intent: runs again the paused activity of the type whose name was spoken,
// after applying the action on start to the running ones. The first open activity whose type
// name matches (ignoring case) decides: paused 1 / 4, running 100, none 101; 6 when the data
// could not be read or the resume was not stored. Completes synchronously.
#pragma once
#include "bridge/ResumeIntentHandling.h"
#include "extensions/intents/lib/DataIntentHandler.h"

class ResumeIntentHandler : public DataIntentHandler, public siri::ResumeIntentHandling {
 public:
  void confirmResume(const Ref<siri::ResumeIntent>& intent, const Completion& completion) override;
  void handleResume(const Ref<siri::ResumeIntent>& intent, const Completion& completion) override;

 private:
  // The matching open activity, or null; notes the type's stored name (of a live type of that
  // name when no activity matches) and a failed read.
  Ref<WidgetActivity> match(const Ref<siri::ResumeIntent>& intent);
  // The answer to what match() found: 1 for a paused match.
  int64_t codeFor(const Ref<WidgetActivity>& found) const;
};
