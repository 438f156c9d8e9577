// "Formats": the day format and the duration format used on screen, each a ticked list of
// examples. A choice is saved and handed to the formatter at once. Main thread only.
#pragma once
#include "Classes/UI/Common/AbstractViewController.h"

class FormatterSettingsController : public AbstractViewController {
 public:
  static constexpr int64_t kDurationExample = 5025;  // 1 h 23 min 45 s

  FormatterSettingsController() : AbstractViewController(ui::TableViewStyle::Grouped) {}
  std::string kind() const override { return "FormatterSettingsController"; }

  void viewDidLoad() override;
  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 4 : 2; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                               ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
  double heightForHeaderInSection(ui::TableView&, int) override;
  Ref<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
};
