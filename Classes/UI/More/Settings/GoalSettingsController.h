// "Goals" settings: whether goal progress shows on the Activities tab. Main thread only.
#pragma once
#include "Classes/UI/More/Settings/SettingsTableController.h"

class GoalSettingsController : public SettingsTableController {
 public:
  GoalSettingsController() : SettingsTableController("Goals", "Settings") {}
  std::string kind() const override { return "GoalSettingsController"; }

 protected:
  void buildSections() override;
};
