// Handles the start intent: starts an activity of the type (or group) whose name was spoken,
// after applying the action on start to the running ones. Answers 1 / 5 at confirm; 4 once the
// start is stored, 5 for an unknown name, 6 when the data could not be read or the start was not
// stored. Completes synchronously.
#pragma once
#include "bridge/KickvaneHandling.h"
#include "extensions/intents/lib/DataIntentHandler.h"

class KickvaneHandler : public DataIntentHandler, public siri::KickvaneHandling {
 public:
  void confirmStart(const Ref<siri::Kickvane>& intent, const Completion& completion) override;
  void handleStart(const Ref<siri::Kickvane>& intent, const Completion& completion) override;

 private:
  // The type or group of the spoken name; empty with the failure noted when the read failed.
  // The handling of the intent just confirmed takes the type its confirmation found: the types
  // are read once for both steps.
  Ref<WidgetType> findType(const Ref<siri::Kickvane>& intent);
  // 5 for an unknown name, 6 when the types could not be read.
  int64_t notFoundCode() const;

  Ref<siri::Kickvane> confirmed_;  // the intent whose confirmation found confirmedType_
  Ref<WidgetType> confirmedType_;
};
