// What the pie-chart and calendar modes of the history screen supply: the pie-chart row and its
// height, and the calendar view with its reload. The history screen owns one set, made by the
// installed factory when it loads; without a factory the pie-chart mode shows the empty-list row
// and the calendar mode shows an empty view. Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Classes/Model/Day2Logs.h"
#include "Classes/Model/Interval.h"
#include "Classes/Service/LogsStatistics.h"
#include "platform/uikit/TableViewCell.h"
#include "platform/uikit/View.h"

class HistoryViewController;

class HistoryModeViews {
 public:
  using Factory = std::function<std::unique_ptr<HistoryModeViews>(HistoryViewController&)>;
  virtual ~HistoryModeViews() = default;

  // The long-lived pie-chart row, refilled with the statistics; empty when there is none.
  virtual Ref<ui::TableViewCell> pieChartCell(const Ref<LogsStatistics>& statistics) = 0;
  virtual double pieChartHeight(const Ref<LogsStatistics>& statistics) = 0;
  // The height of the legend that hangs under the pie-chart row (outside the row's height).
  virtual double pieChartLegendHeight(const Ref<LogsStatistics>&) { return 0; }
  // Forgets the pie-chart row (a theme change), so the next request makes a new one.
  virtual void dropPieChartCell() = 0;
  // Lays the details of the statistics over the whole window.
  virtual void showPieChartDetails(const Ref<LogsStatistics>& statistics) = 0;
  // Whether the details lie over the window now.
  virtual bool pieChartDetailsShown() const { return false; }
  // The calendar view, made once when the screen loads.
  virtual Ref<ui::View> calendarView(ui::Rect frame) = 0;
  // Shows the days (a day period's one day, or a week's seven) of the period.
  virtual void reloadCalendar(const std::vector<Ref<Day2Logs>>& days,
                              const Ref<Interval>& range) = 0;

  static void setFactory(Factory factory);
  static std::unique_ptr<HistoryModeViews> make(HistoryViewController& screen);
};
