// The chart settings: the graph kind (histogram, line or area) and the largest hour of the axis,
// each row opening a single-choice list whose choice is stored at once. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Classes/UI/Common/AbstractViewController.h"

class BarChartSettingsController : public AbstractViewController {
 public:
  enum Row { kGraphTypeRow = 0, kMaxHoursRow = 1 };

  BarChartSettingsController() = default;
  std::string kind() const override { return "BarChartSettingsController"; }

  // The kind names, by stored kind.
  static std::vector<std::string> graphTypeNames();
  // The largest hours offered.
  static const std::vector<int>& maxHourValues();

  void viewDidLoad() override;
  int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

 private:
  void chooseGraphType();
  void chooseMaxHours();
};
