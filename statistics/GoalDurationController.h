// The duration and period of a goal: an hours-and-minutes wheel (the minutes in the user's picker
// step) and one row that shows the duration and opens the list of periods. With pauses disabled
// the "per interval" period is offered only to a goal that already has it. Save hands back
// (period, duration); Cancel discards. Main thread only.
#pragma once
#include <algorithm>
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
  // The most hours the wheel stretches to for a longer stored goal (one that came by sync); a
  // goal beyond it shows no hours row and keeps its hours unless they are picked.
  static constexpr int64_t kMaxWheelHours = 99999;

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

  // The hours the wheel turns through: 0 to 359, or up to the stored goal's hours when longer.
  int hoursPerTurn() const { return hoursPerTurn_; }

 private:
  int minuteStep();
  int hoursRows() const { return std::max(kWheelRows, 3 * hoursPerTurn_); }
  int hoursPerTurn_ = kHoursPerTurn;
  bool hoursPicked_ = false;  // the person turned the hours wheel
};
