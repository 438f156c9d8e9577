// "Reports" settings: the CSV export's duration format, the year in CSV dates, the custom CSV
// date-time pattern and the type hierarchy in CSV. Saved at once; the year choice also reaches
// the formatter at once. Main thread only.
#pragma once
#include "Classes/UI/More/Settings/SettingsTableController.h"

class ReportSettingsController : public SettingsTableController {
 public:
  // The list's rows in order: the stored CSV duration format each row stands for, and the
  // seconds its example writes.
  static const std::vector<int>& csvFormatForRow();
  static const std::vector<long long>& csvExampleSecondsForRow();

  ReportSettingsController() : SettingsTableController("Reports", "Settings") {}
  std::string kind() const override { return "ReportSettingsController"; }

  void viewWillAppear(bool animated) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;

 protected:
  void buildSections() override;
};
