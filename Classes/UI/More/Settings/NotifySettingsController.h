// The reminder settings: reminders on or off, the step, the hours grid and when they apply. Edits
// the reminder service's kept settings in place and saves them through the service at once; only
// the Remind switch announces itself ("NotifyUpdatedNotification"). Main thread only.
#pragma once
#include "Classes/UI/More/Settings/SettingsTableController.h"

class NotifySettings;

class NotifySettingsController : public SettingsTableController {
 public:
  static const std::vector<int>& intervalMinutes();
  static const std::vector<std::string>& intervalTitles();
  static const std::vector<std::string>& remindTypeTitles();

  NotifySettingsController() : SettingsTableController("", "Advanced") {}
  std::string kind() const override { return "NotifySettingsController"; }

  Ref<NotifySettings> notifySettings;

  void viewDidLoad() override;

 protected:
  void buildSections() override;

 private:
  void save();
};
