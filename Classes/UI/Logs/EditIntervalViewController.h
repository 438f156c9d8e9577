// Edits a pair of dates and hands the result to the screen that opened it. Interval mode: the
// start and end with date and time, and a Duration row whose hours-and-minutes wheel moves one
// end (the end last changed with the date wheel stays; otherwise the end of the last selected
// row stays). Date-range mode (selectDates): a first and a last day, dates only.
//
// The editor never stores anything: Save refuses a range shorter than one second (in date-range
// mode, a last day before the first) with the "IntervalError" 201 alert, and in interval mode an
// end before 1970 (where the date wheels start) with 202; otherwise it calls delegateBlock with
// the edited copy; the caller stores it and closes the editor. Cancel pops.
// Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "Classes/Model/DateRange.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/DatePicker.h"
#include "platform/uikit/PickerView.h"

class EditIntervalViewController : public AbstractViewController {
 public:
  static constexpr const char* kErrorDomain = "IntervalError";
  static constexpr long kErrorNegativeDuration = 201;
  static constexpr long kErrorOutsideEditableDates = 202;

  std::string kind() const override { return "EditIntervalViewController"; }

  const Ref<DateRange>& dateRange() const { return dateRange_; }
  // Keeps a copy; the caller's range is never changed by the editor.
  void setDateRange(const Ref<DateRange>& range);
  std::function<void(const Ref<DateRange>&)> delegateBlock;
  bool selectDates = false;
  std::optional<std::string> logGuid;

  Ref<ui::DatePicker> datePicker;
  Ref<ui::PickerView> pickerView;
  Ref<ui::View> toolbar;  // holds the "Now" button over the date wheel
  Ref<ui::Button> nowButton;
  int previousIndexPath = 0;  // the last selected row among From (0) and To (1)
  bool changedFromDate = false;
  bool changedToDate = false;
  ui::Color textColor, backgroundColor;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void onSave();
  void onNow();
  void datePickerValueChanged();
  void updateDatePicker();
  void updatePickerView();
  void pickerDidSelectRow(int row, int component);
  std::string pickerTitle(int row, int component);

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                               ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  int selectedRow() const;
  void reloadKeepingSelection();
  void buildInputViews();

  Ref<DateRange> dateRange_;
};
