// One activity type's tracked time on each day of a month, as a histogram or as a filled,
// smoothed line (the kind is a setting, switched with a two-segment control and stored at once).
// Two arrows step through the months; a tap on a bar or point shows the day and its duration.
// The data is read again on every month change, appearance and kind switch. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Classes/Model/Interval.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "platform/charts/BarChartView.h"
#include "platform/charts/LineChartView.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/SegmentedControl.h"

class CategoryStatisticsController : public AbstractViewController {
 public:
  CategoryStatisticsController() = default;
  std::string kind() const override { return "CategoryStatisticsController"; }

  Ref<LogCategory> category;
  Ref<Interval> interval;  // always a month
  Ref<ui::Label> plotTitle;
  Ref<ui::View> titleView;
  Ref<ui::View> chartContainerView;
  Ref<charts::BarChartView> barChartView;
  Ref<charts::LineChartView> lineChartView;
  Ref<ui::SegmentedControl> chartTypesControl;
  Ref<ui::Button> prevButton, nextButton;
  Ref<DefaultViewCell> selectIntervalCell;
  Ref<DefaultViewCell> chartCell;
  // The day labels of the shown month ("Mar 5, Tue"), one per entry.
  std::vector<std::string> dayLabels;

  void setCategory(const Ref<LogCategory>& c) { category = c; }
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void initDataSource();
  void reloadData();
  void onPrev();
  void onNext();
  void onChange(int segment);
  // Opens the chart settings; no control of this screen calls it.
  void onSettings();
  void updateTitle();
  void generateBarPlot();
  void generateLinePlot();
  void setupSegmentedControl();

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override {
    return path.section == 0 ? Ref<ui::TableViewCell>(selectIntervalCell)
                             : Ref<ui::TableViewCell>(chartCell);
  }
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override {
    return path.section == 0 ? 40 : 300;
  }

 private:
  void placeChart(charts::BarLineChartView& chart, double top);
  void applyAxes(charts::BarLineChartView& chart, bool histogram);
};
