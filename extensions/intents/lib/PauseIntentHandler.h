// Handles the pause intent: pauses every running activity. Answers 1 / 100 at confirm; 4 with the
// type of the earliest-started one once all pauses are stored, 100 when nothing runs, 6 when
// pauses are disabled in the application (nothing is written), the data could not be read or a
// pause was not stored. Completes synchronously.
#pragma once
#include "bridge/PauseIntentHandling.h"
#include "extensions/intents/lib/DataIntentHandler.h"

class PauseIntentHandler : public DataIntentHandler, public siri::PauseIntentHandling {
 public:
  void confirmPause(const Ref<siri::PauseIntent>& intent, const Completion& completion) override;
  void handlePause(const Ref<siri::PauseIntent>& intent, const Completion& completion) override;

 private:
  // The confirm answer, 6 (noted as pauses being off) in place of ready while pauses are
  // disabled.
  int64_t runningUnlessPausesOff(const void* intent);
};
