// "Advanced" settings: pauses, groups and full type paths, and the less common preferences (tap
// style, picker step, first weekday, reminders, precision, automatic backup, interface language,
// application icon and, on narrow phones, the third tab). Every value lives in the User except the
// language (the standard "AppleLanguages" and the app group's "language") and the icon (the
// system's alternate icon). Reloads when the reminders change and whenever it appears. Main thread
// only.
#pragma once
#include "Classes/UI/More/Settings/SettingsTableController.h"

class AdvancedSettingsController : public SettingsTableController {
 public:
  static constexpr const char* kAppleLanguagesKey = "AppleLanguages";
  static constexpr const char* kLanguageKey = "language";

  struct Language {
    const char* listText;  // shown as is
    const char* code;      // "" for System
    const char* detail;    // translated in the row
  };
  struct Icon {
    const char* listText;
    const char* name;  // "" for the primary icon
    const char* detail;
  };
  static const std::vector<Language>& languages();
  static const std::vector<Icon>& icons();
  static const std::vector<int>& pickerSteps();
  static const std::vector<int>& backupDays();
  // The list texts (keys) of the automatic backup choices, one for each of backupDays().
  static const std::vector<const char*>& backupChoices();

  AdvancedSettingsController() : SettingsTableController("Advanced", "Settings") {}
  ~AdvancedSettingsController() override;
  std::string kind() const override { return "AdvancedSettingsController"; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // The "Language" detail for the stored app-group code.
  static std::string languageDetail();
  // Whether the screen offers the third-tab row (phones narrower than 350 points).
  static bool offersThirdTab();

 protected:
  void buildSections() override;

 private:
  void pauseSwitched(bool on);
  void groupsSwitched(bool on);
  void chooseLanguage(int index);
  void chooseIcon(int index);
};
