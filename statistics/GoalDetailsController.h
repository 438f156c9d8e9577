// One goal in detail: its name and period, its live progress in the current period and, for
// periodic and per-interval goals, a chart of its last ten periods (or intervals): one bar each,
// coloured by whether it kept to the goal, under a line at the goal's duration. A tap on a bar
// shows the period and its duration. "Edit" opens the goal editor; a change of the goal redraws
// the rows and the chart. While the screen is visible a 1-second timer posts
// "GoalTickNotification". Main thread only.
#pragma once
#include <vector>

#include "Classes/Model/Goal.h"
#include "Classes/Service/GoalHistoryItem.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/charts/CombinedChartView.h"
#include "platform/foundation/Timer.h"

class GoalDetailsController : public AbstractViewController {
 public:
  GoalDetailsController() = default;
  ~GoalDetailsController() override;
  std::string kind() const override { return "GoalDetailsController"; }

  Ref<Goal> goal;
  std::vector<GoalHistoryItem> statistics;
  Ref<charts::CombinedChartView> combinedChartView;
  Ref<Timer> activityTimer;
  // The x labels of the last chart set-up, one per history item.
  std::vector<std::string> xLabels;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void onTick();
  void goalUpdated();
  void onEdit();
  ui::Color colorForGoalHistoryItem(const GoalHistoryItem& item);
  void setupBarChart();
  // The chart's height for the screen: 400, 280 or 250 points.
  double chartHeight();

  int numberOfSectionsInTableView(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 2 : 1; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

 private:
  void stopTimer();
  bool goalRemoved_ = false;
};
