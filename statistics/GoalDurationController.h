// The duration and period of a goal: an hours-and-minutes wheel (the minutes in the user's picker
// step) and one row that shows the duration and opens the list of periods. With pauses disabled
// the "per interval" period is offered only to a goal that already has it. Save hands back
// (period, duration); Cancel discards. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/uikit/PickerView.h"

class GoalDurationController : public AbstractViewController {
 public:
  using EditBlock = std::function<void(int period, int64_t duration)>;
  static constexpr int kWheelRows = 1000;
  static constexpr int kHoursPerTurn = 360;

  GoalDurationController() = default;
  std::string kind() const override { return "GoalDurationController"; }

  // The period being chosen (a goal duration type), whatever the name says.
  int goalType = 0;
  int64_t duration = 0;  // seconds
  std::vector<std::string> values;  // the period labels offered
  std::vector<int> periods;         // the period of each label
  Ref<ui::PickerView> pickerView;
  EditBlock editBlock;

  void viewDidLoad() override;
  void onSave();
  void updatePickerView();
  // The label row of the current period (-1 when it is not offered).
  int selectedValueIndex() const;

  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

 private:
  int minuteStep();
};
