// "Warnings" settings: whether to ask before an activity changes state and before a delete in
// History. Main thread only.
#pragma once
#include "Classes/UI/More/Settings/SettingsTableController.h"

class WarningSettingsController : public SettingsTableController {
 public:
  WarningSettingsController() : SettingsTableController("Warnings", "Back") {}
  std::string kind() const override { return "WarningSettingsController"; }

 protected:
  void buildSections() override;
};
