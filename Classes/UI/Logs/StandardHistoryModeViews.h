// The pie-chart and calendar modes of the history screen: the pie-chart row (made once, wired to
// the screen's details and untracked-time actions), the details overlay over the window's root
// view, and the calendar whose taps, arrows and double tap go back to the screen.
// install() makes the history screens use it; the composition root calls it at start-up.
// One set per history screen, owned by it and holding it by reference. Main thread only.
#pragma once
#include <memory>
#include <vector>

#include "Classes/UI/Logs/HistoryModeViews.h"
#include "Classes/UI/Logs/PieChartDetailsView.h"
#include "Classes/UI/Logs/PieChartViewCell.h"
#include "Classes/UI/Logs/QMCalendarDayView.h"
#include "Classes/UI/Logs/QMCalendarDayViewDelegate.h"

class StandardHistoryModeViews : public HistoryModeViews, public QMCalendarDayViewDelegate {
 public:
  static constexpr double kCalendarContentHeight = 1078;

  static void install();

  explicit StandardHistoryModeViews(HistoryViewController& screen) : screen_(screen) {}
  ~StandardHistoryModeViews() override;

  Ref<ui::TableViewCell> pieChartCell(const Ref<LogsStatistics>& statistics) override;
  double pieChartHeight(const Ref<LogsStatistics>& statistics) override;
  double pieChartLegendHeight(const Ref<LogsStatistics>& statistics) override;
  void dropPieChartCell() override { pieChartViewCell.reset(); }
  void showPieChartDetails(const Ref<LogsStatistics>& statistics) override;
  Ref<ui::View> calendarView(ui::Rect frame) override;
  void reloadCalendar(const std::vector<Ref<Day2Logs>>& days, const Ref<Interval>& range) override;

  void onPress(const Ref<QMCalendarEvent>& event) override;
  void onDoubleTap() override;
  void onPrev() override;
  void onNext() override;

  Ref<PieChartViewCell> pieChartViewCell;
  Ref<PieChartDetailsView> pieChartDetailsView;  // the last overlay shown
  bool pieChartDetailsShown() const override;
  Ref<QMCalendarDayView> calendar;

 private:
  HistoryViewController& screen_;
};
