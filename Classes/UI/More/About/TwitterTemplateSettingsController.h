// One posting action's screen: the switch that turns posting on start (action 0) or on stop
// (action 1) on, and the action's template filled with a sample activity, which opens the
// template editor. Changes go into the shared settings copy of the Twitter screen, which saves
// them. Main thread only.
#pragma once
#include "Classes/Model/TwitterSettings.h"
#include "Classes/UI/More/Settings/SettingsTableController.h"

class TwitterTemplateSettingsController : public SettingsTableController {
 public:
  TwitterTemplateSettingsController();
  std::string kind() const override { return "TwitterTemplateSettingsController"; }

  int actionType = 0;
  // The settings edited; the current User's when the caller sets none.
  Ref<TwitterSettings> twitterSettings;
  std::string templateMessage;
  std::string switchCellTitle;
  bool state = false;

  void viewDidLoad() override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                               ui::IndexPath indexPath) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
  // The template with the sample activity (the time with a leading space).
  std::string previewText() const;
  // Opens the editor for the action's template.
  void editTemplate();

 protected:
  void buildSections() override;
};
