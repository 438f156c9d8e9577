// The History tab: what was tracked in one day, week, month or year. The user steps to the
// previous or next period or chooses another kind of period, and sees the period as a list (every
// interval under each day it touches, or one row per activity type, as the settings say), a pie
// chart or, for days and weeks, a calendar. From here the user adds an activity with a pre-filled
// interval, opens an activity or an interval for editing, swipes an interval away, searches all
// stored intervals, and switches the grouping by shaking the device.
//
// The screen keeps only the results of its last queries: every change goes through the services,
// and it rebuilds itself from their notifications (at once while it is seen or a per-type history
// lies on its stack; otherwise when it is shown again). The chart and calendar come from the
// installed HistoryModeViews. Main thread only.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Model/Day2Logs.h"
#include "Classes/Model/Interval.h"
#include "Classes/Model/TimeInterval.h"
#include "Classes/Service/LogsStatistics.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/Logs/ActivityTypeToIntervals.h"
#include "Classes/UI/Logs/HistoryModeViews.h"
#include "Classes/UI/Logs/LogViewCellDelegate.h"
#include "Classes/UI/Logs/QMSegmentedControl.h"
#include "platform/foundation/Date.h"
#include "platform/uikit/TextField.h"

enum HistoryViewMode : int {
  HistoryViewModeList = 0,
  HistoryViewModePieChart = 1,
  HistoryViewModeCalendar = 2,
};

class HistoryViewController : public AbstractViewController, public LogViewCellDelegate {
 public:
  using DayList = std::vector<Ref<Day2Logs>>;
  using TypeList = std::vector<Ref<ActivityTypeToIntervals>>;

  HistoryViewController();  // keeps the tab bar
  ~HistoryViewController() override;
  std::string kind() const override { return "HistoryViewController"; }

  // --- State (the results of the last queries) ---
  Ref<Interval> currInterval;
  Ref<LogsStatistics> logsStatistics;
  // List by entry only; while the pie shows a period longer than a week, made when the list is
  // next shown (a year's days with their totals are most of a period's reading).
  std::optional<DayList> dateIntervalsGroupedByDay;
  std::optional<DayList> calendarIntervalsGroupedByDay;  // day and week periods only
  std::optional<TypeList> activityTypeStatistics;        // list by type only
  std::optional<DayList> searchDateIntervalsGroupedByDay;
  int viewMode = HistoryViewModeList;
  bool showIntervalTypes = false;
  bool intervalChanged = false;
  Date prevDayInterval;
  bool needsUpdate = false;
  bool search = false;
  Ref<QMSegmentedControl> segmentedControl;
  Ref<ui::View> calendarView;
  Ref<ui::TextField> searchBar;  // the table header while searching

  // --- Lifecycle ---
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void updateTheme() override;
  bool canBecomeFirstResponder() const { return true; }
  // No turn while the pie-chart details lie over the window; else a pad turns.
  bool shouldAutorotate() override;
  unsigned supportedInterfaceOrientations() override;
  // The pie chart's table and the calendar are laid out anew for the new size.
  void viewWillTransitionToSize(ui::Size size) override;

  // --- Table ---
  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                               ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, int section) override;
  double heightForFooterInSection(ui::TableView& tableView, int section) override;
  Ref<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  bool canEditRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& tableView,
                                                              ui::IndexPath indexPath) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                          ui::IndexPath indexPath) override;

  // --- Actions ---
  void onAdd();
  void onSearch();
  void onCancel() override;  // leaves the search
  void searchBarSearchButtonClicked();
  void viewTypeChanged();
  void onPrevInterval();
  void onNextInterval();
  void onShowIntervalTypes();
  void onChangeIntervalType(int segment);
  void onShowUnloggedTime(ui::Button& button);
  void onPieChartDetails();
  // The calendar's arrows and double tap.
  void onPrev();
  void onNext();
  void onDoubleTap();
  // A shake of the device.
  void motionEnded();
  void didSelectTimeInterval(const Ref<TimeInterval>& interval) override;
  void removeInterval(const Ref<TimeInterval>& interval);

  // --- Data ---
  void updateData();
  void setupCurrentInterval(int segment);
  void setupSegmentedControl();
  void logsUpdated();
  void settingsChanged();
  void toggleDisplayModeByShake(bool toggle);
  Ref<TimeInterval> smartTimeInterval();
  void keyboardDidShow(double keyboardHeight);
  void keyboardWillHide();

  // One entry per type in order of first appearance; totals count whole intervals.
  static TypeList groupedByTypesFromIntervals(const std::vector<Ref<TimeInterval>>& intervals);
  // The seven days of the week starting at `from`, each the matching day of `days` or an empty one.
  static DayList sevenDayList(Date from, const DayList& days);

  HistoryModeViews* modeViews() const { return modeViews_.get(); }

 private:
  bool isListByType() const { return activityTypeStatistics.has_value(); }
  bool hasDays() const { return dateIntervalsGroupedByDay && !dateIntervalsGroupedByDay->empty(); }
  // The days of the period in `logsStatistics`, each with its tracked time.
  DayList daysWithTotals() const;
  // The pie chart of a longer period shows the tree alone: its days, and the intervals they are
  // made of, are read when another view asks for them.
  bool daysPending_ = false;
  bool intervalsPending_ = false;
  void loadPendingIntervals();
  bool contentIsEmpty() const;
  bool isPhone() const;
  void openActivity(const Ref<TimeInterval>& interval);
  void openIntervalEditor(const Ref<TimeInterval>& interval);
  Ref<ui::TableViewCell> emptyCell() const;
  Ref<ui::View> dayHeader(ui::TableView& tableView, int section, const Day2Logs& day,
                          bool withTrackedTime);
  void restoreBarItems();
  void reloadCalendar();
  void saveUser();

  std::unique_ptr<HistoryModeViews> modeViews_;
};
