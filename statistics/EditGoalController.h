// The goal editor ("Create goal" / "Edit goal"): the goal's activity types, name, duration with
// its period, goal type and alert, and for a stored goal a "Delete" row. It works on its own copy
// of the goal; only Save (through the goal service, which validates) and Delete reach the
// database, so Cancel leaves the stored goal as it was. After a save the silent sync is asked
// for. Main thread only.
#pragma once
#include <vector>

#include "Classes/Model/Goal.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/Common/NameViewCell.h"

class EditGoalController : public AbstractViewController {
 public:
  EditGoalController() = default;
  std::string kind() const override { return "EditGoalController"; }

  // The goal being edited: a copy of the caller's goal (all fields). No GUID: a new goal.
  const Ref<Goal>& goal() const { return goal_; }
  void setGoal(const Ref<Goal>& goal);
  Ref<NameViewCell> nameViewCell;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void onSave();
  // The person taps "Delete" in the confirmation of the "Delete" row.
  void deleteGoal(const std::optional<std::string>& deviceId);
  // One type: its name; two: "first, second"; more: "<n> activity types".
  std::string descForTypes(const std::vector<std::string>& types);

  int numberOfSectionsInTableView(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 5 : 1; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

 private:
  bool isStored() const { return goal_ && goal_->hasGuid(); }
  void push(const Ref<ui::ViewController>& screen);
  void openTypePicker();
  void openDuration();
  void openGoalType();
  void openAlert();
  void askDelete();
  std::vector<std::string> types() const;

  Ref<Goal> goal_;
};
