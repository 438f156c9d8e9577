// Edits the plan of one activity: none, a maximum duration (hours-and-minutes wheel) or a time to
// finish before (date-and-time wheel), and when and how often to alert about it. The screen works
// on its own copy of the plan; Save hands the edited copy to handlerBlock and pops, Cancel pops.
// Nothing is stored here: the activity editor keeps the plan until the activity is saved.
// The minutes wheel steps by the user's picker precision and never lands on a zero duration;
// what the wheels show is what Save stores. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Classes/Model/Plan.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/Common/HeaderSegmentedView.h"
#include "Classes/UI/Common/HeaderSegmentedViewDelegate.h"
#include "platform/uikit/DatePicker.h"
#include "platform/uikit/PickerView.h"

class SelectDurationController : public AbstractViewController, public HeaderSegmentedViewDelegate {
 public:
  static constexpr int kHourRows = 1000, kMinuteRows = 1200;
  static constexpr int kHourBaseRow = 500, kMinuteBaseRow = 600;

  SelectDurationController() = default;
  std::string kind() const override { return "SelectDurationController"; }

  const Ref<Plan>& plan() const { return plan_; }
  // Keeps a copy: the caller's plan never changes through the screen.
  void setPlan(const Ref<Plan>& plan);
  std::function<void(const Ref<Plan>&)> handlerBlock;

  Ref<HeaderSegmentedView> headerSegmentedView;
  Ref<ui::PickerView> pickerView;
  Ref<ui::DatePicker> datePickerView;
  uint64_t hours = 0, minutes = 0;

  void viewDidLoad() override;
  void onSave();
  void didSelectItemAtIndex(unsigned long index) override;
  void datePickerChanged();
  void updatePicker();
  void managePickersSequence();
  void setupSegmentedHeaderView();
  static std::vector<std::string> alertTimeDescription();
  static std::vector<std::string> repeatIntervalDescriptions();
  static std::vector<std::string> repeatTimesDescriptions();
  // Whether the alert row can be tapped, given the plan's current values.
  bool isRowEnabled(int row) const;

  int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
  int numberOfRowsInSection(ui::TableView&, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  double heightForHeaderInSection(ui::TableView& table, int section) override;
  Ref<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

  // The wheel's data source and delegate.
  int pickerRowCount(int component) const;
  std::string pickerTitle(int row, int component);
  void pickerDidSelectRow(int row, int component);

 private:
  int step();
  Ref<Plan> plan_ = std::make_shared<Plan>();
};
