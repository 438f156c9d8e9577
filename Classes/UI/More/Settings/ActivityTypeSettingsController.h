// "Activity types" settings: which colour picker the type editor offers. Main thread only.
#pragma once
#include "Classes/UI/More/Settings/SettingsTableController.h"

class ActivityTypeSettingsController : public SettingsTableController {
 public:
  ActivityTypeSettingsController() : SettingsTableController("Activity types", "Settings") {}
  std::string kind() const override { return "ActivityTypeSettingsController"; }

 protected:
  void buildSections() override;
};
