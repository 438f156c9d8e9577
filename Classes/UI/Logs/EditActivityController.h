// Creates or edits one activity: its type, plan, comment, state (running, paused, stopped) and
// intervals, including the part running now; an existing activity can be deleted. The editor works
// on its own copy; nothing is stored until Save, which checks and stores the copy through the
// activity service, asks for a silent synchronisation and pops the editor. A failed save shows
// the service's error and keeps every edit, except when the activity was changed elsewhere since
// the editor loaded it: then nothing is stored and the editor shows the stored activity. Cancel
// drops the copy.
//
// A one-second timer ticks "EditTimerTickNotification" while the editor exists; it holds the
// editor weakly and stops when the editor goes. Main thread only.
#pragma once
#include <string>

#include "Classes/Model/TimeInterval.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/Common/HeaderSegmentedView.h"
#include "Classes/UI/Common/HeaderSegmentedViewDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Timer.h"

class EditActivityController : public AbstractViewController, public HeaderSegmentedViewDelegate {
 public:
  EditActivityController();
  ~EditActivityController() override;
  std::string kind() const override { return "EditActivityController"; }

  const Ref<TimeLog>& timeLog() const { return timeLog_; }
  // Keeps a deep copy: the caller's activity never changes through the editor.
  void setTimeLog(const Ref<TimeLog>& log);

  Ref<Timer> runningTimer;
  Ref<HeaderSegmentedView> headerSegmentedView;
  Ref<TimeInterval> possibleInterval;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void onSave();
  void didSelectItemAtIndex(unsigned long index) override;
  void onSelectCategory();
  void onPlannedDuration();
  void onComment();
  void editInterval(const Ref<TimeInterval>& interval);
  void editDate();
  void onAddInterval();
  void deleteCellPressed();
  void onTick();

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                               ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, int section) override;
  Ref<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
  double heightForFooterInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  bool canEditRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                          ui::IndexPath indexPath) override;

  // The checks this editor adds before the service's own: new or changed intervals last at least
  // a second, and a running start does not lie before the end of a closed interval.
  bool validate(Error* error) const;

 private:
  bool pauseEnabled();
  // The interval shown in a row of the intervals section, or empty for the running row.
  Ref<TimeInterval> intervalForRow(int row) const;
  void stopTimer();
  // After a save refused because the activity changed elsewhere: the stored activity replaces
  // the edits, so what the person sees is what is true.
  void showStored();
  void setupSegmentedHeaderView();
  Ref<ui::View> intervalsHeaderView();

  Ref<TimeLog> timeLog_;
  Ref<TimeLog> original_;  // as given, to tell edited intervals from untouched stored ones
  Ref<ui::View> intervalsHeader_;
};
