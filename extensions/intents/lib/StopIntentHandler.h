// Handles the stop intent: stops every running activity. Answers 1 / 100 at confirm; 4 with the
// type of the earliest-started one once all stops are stored, 100 when nothing runs, 6 when the
// data could not be read or a stop was not stored. Completes synchronously.
#pragma once
#include "bridge/StopIntentHandling.h"
#include "extensions/intents/lib/DataIntentHandler.h"

class StopIntentHandler : public DataIntentHandler, public siri::StopIntentHandling {
 public:
  void confirmStop(const Ref<siri::StopIntent>& intent, const Completion& completion) override;
  void handleStop(const Ref<siri::StopIntent>& intent, const Completion& completion) override;
};
