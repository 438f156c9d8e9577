// The intervals of one activity type within the history screen's current period, grouped by day
// (newest first) under a summary row. An interval opens its activity or, with the advanced tap
// style, the interval editor; a swipe deletes it (after a question when the settings ask for
// one). The screen never reloads on its own: the history screen below it on the stack hands it a
// fresh item after every change and posts "activityTypeStatisticsChanged"; an empty item means
// the type has nothing left in the period, and the screen returns to the history root.
// Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Classes/Model/Day2Logs.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/Logs/ActivityTypeToIntervals.h"
#include "Classes/UI/Logs/LogViewCellDelegate.h"

class ActivityTypeHistoryController : public AbstractViewController, public LogViewCellDelegate {
 public:
  std::string kind() const override { return "ActivityTypeHistoryController"; }

  Ref<ActivityTypeToIntervals> activityTypeToIntervals;
  std::vector<Ref<Day2Logs>> day2logs;

  void viewDidLoad() override;
  void logsUpdated();
  void didSelectTimeInterval(const Ref<TimeInterval>& interval) override;
  void removeInterval(const Ref<TimeInterval>& interval);

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                               ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, int section) override;
  Ref<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  bool canEditRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& tableView,
                                                              ui::IndexPath indexPath) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                          ui::IndexPath indexPath) override;

 private:
  void regroup();
  void openActivity(const Ref<TimeInterval>& interval);
};
