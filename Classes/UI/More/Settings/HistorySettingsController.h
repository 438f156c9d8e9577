// "History" settings: how the history list groups, what the pie chart shows and what shaking the
// device does. Main thread only.
#pragma once
#include "Classes/UI/More/Settings/SettingsTableController.h"

class HistorySettingsController : public SettingsTableController {
 public:
  HistorySettingsController() : SettingsTableController("History", "Settings") {}
  std::string kind() const override { return "HistorySettingsController"; }

 protected:
  void buildSections() override;
};
