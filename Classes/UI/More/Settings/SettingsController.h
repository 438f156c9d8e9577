// The "Settings" screen: the groups of preferences, each opening its screen, and the colour theme
// chosen directly from a list. The rows read the theme and the passcode lock when drawn.
// Main thread only.
#pragma once
#include "Classes/UI/More/Settings/SettingsTableController.h"

class SettingsController : public SettingsTableController {
 public:
  SettingsController() : SettingsTableController("Settings", "More") {}
  std::string kind() const override { return "SettingsController"; }

  // Saves the theme of the internal name and announces it ("ThemeUpdatedNotification").
  static void chooseTheme(const std::string& internalName);

  void viewWillAppear(bool animated) override;
  void updateTheme() override;

 protected:
  void buildSections() override;

 private:
  template <class Screen>
  SettingsRow opens(const std::string& title);
};
