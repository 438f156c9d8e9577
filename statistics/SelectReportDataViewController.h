// The report parameters: range type, date range, activity types, whether untracked time shows as
// "Other", and a comment filter, then "Create report", which computes the statistics on a global
// queue behind the progress overlay and pushes the report screen. The range type, the types and
// the "Other" switch are settings, saved the moment they change; a manual date range and the
// comment live only as long as the screen. Main thread, except the statistics query.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Classes/Model/CategoryRule.h"
#include "Classes/Model/DateRange.h"
#include "Classes/UI/Common/AbstractViewController.h"

class SelectReportDataViewController : public AbstractViewController {
 public:
  SelectReportDataViewController() = default;
  std::string kind() const override { return "SelectReportDataViewController"; }

  Ref<DateRange> reportDateRange;
  Ref<CategoryRule> categoryRule;
  std::vector<std::string> dateRangeLabels;
  std::optional<std::string> comment;

  void viewDidLoad() override;
  // The range of the stored range type, as a new object.
  void setupDateRange();
  void onShowOtherTime(bool on);
  void onComment();
  // Computes the report off the main thread and pushes the report screen when it is ready.
  void createReport();

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 5 : 1; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

 private:
  void push(const Ref<ui::ViewController>& screen);
  void chooseRangeType();
  void chooseDateRange();
  void chooseTypes();
};
