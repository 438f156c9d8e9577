// The whole history of one activity type (and of every type nested under it), grouped by day,
// newest first; read-only apart from opening an activity. It rebuilds its list whenever types or
// activities change, so it never offers a row whose activity has gone. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Classes/Model/Day2Logs.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/UI/Common/AbstractViewController.h"

class CategoryHistoryController : public AbstractViewController {
 public:
  std::string kind() const override { return "CategoryHistoryController"; }

  // The row of one interval listed under its day: the statistics library's interval row, set at
  // start-up; without it the history's own row.
  using RowMaker = std::function<Ref<ui::TableViewCell>(const Ref<TimeInterval>& interval,
                                                        const DateComponents& day)>;
  static void setRowMaker(RowMaker maker);

  Ref<LogCategory> category;
  std::vector<Ref<Day2Logs>> day2logs;

  void viewDidLoad() override;
  void logsUpdated();

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                               ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, int section) override;
  Ref<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  void load();
};
