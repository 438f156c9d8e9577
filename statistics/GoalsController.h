// The goals list: one row per goal with its live progress in the current period, a "+" button
// for a new goal, a tap that opens the goal's details, and a reorder mode entered by a long press
// (Save stores the new order, Cancel brings the stored one back). While the screen is visible a
// 1-second timer posts "GoalTickNotification", which every live goal row follows; the list itself
// is recomputed only when goals or activities change. Shown as a tab or pushed from More.
// Main thread only.
#pragma once
#include <vector>

#include "Classes/Service/GoalTime.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/foundation/Timer.h"

class GoalsController : public AbstractViewController {
 public:
  static constexpr const char* kCoachMarksShownKey = "WSCoachMarksShownGoalReorder";
  static constexpr double kLongPressSeconds = 1.5;

  GoalsController();
  ~GoalsController() override;
  std::string kind() const override { return "GoalsController"; }

  std::vector<GoalTime> goalTimes;
  Ref<Timer> activityTimer;
  // The coach-marks overlay of the last showing, if any.
  Ref<ui::View> coachMarksView;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void updateTheme() override;

  void setupNavBar();
  void onTick();
  void goalsUpdated();
  void onAdd();
  // The person holds a row for the recogniser's minimum time (the gesture has just begun).
  void handleLongPress();
  // The rows are laid out anew for the new width.
  void viewWillTransitionToSize(ui::Size size) override;
  void onUpdate();
  void onCancelEdit();
  void showTabBar();
  void hideTabBar();
  void showCoachMarks();
  Ref<ui::TableViewCell> emptyDataSetCell();

  int numberOfRowsInSection(ui::TableView&, int) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView&,
                                                              ui::IndexPath) override {
    return ui::TableViewCellEditingStyle::None;
  }
  bool canMoveRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return true; }
  void moveRowAtIndexPath(ui::TableView&, ui::IndexPath from, ui::IndexPath to) override;

 private:
  void stopTimer();
  void setTabBarHidden(bool hidden);
  void leaveEditing();
};
