// "Activities" settings: display auto-lock, the main timer, what starting an activity does to the
// running ones, the comment prompts, groups on the Activities tab, the interval editor's first
// field and the minimum activity duration. Main thread only.
#pragma once
#include "Classes/UI/More/Settings/SettingsTableController.h"

class ActivitySettingsController : public SettingsTableController {
 public:
  ActivitySettingsController() : SettingsTableController("Activities", "Settings") {}
  std::string kind() const override { return "ActivitySettingsController"; }

  // The texts of the minimum durations, by stored index.
  static const std::vector<std::string>& minDurationTitles();
  // The "Action on start" detail for a stored value.
  static std::string actionOnStartTitle(int action, bool pauseEnabled);

 protected:
  void buildSections() override;

 private:
  void openCommentRule(bool onStart, int row);
};
