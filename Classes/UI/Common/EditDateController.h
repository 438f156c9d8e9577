// The editor of a start date: one row showing the date, a date-and-time picker with the user's
// minute step (from 1970 on), and a toolbar with "Now". Save hands the date to the block and closes
// the editor; a date in the future asks for confirmation first, one before 1970 is refused. Main
// thread only.
#pragma once
#include <functional>

#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/foundation/Date.h"
#include "platform/uikit/BarButtonItem.h"
#include "platform/uikit/DatePicker.h"

class EditDateController : public AbstractViewController {
 public:
  static constexpr const char* kErrorDomain = "DateError";
  static constexpr long kErrorBefore1970 = 1;
  using SelectDateBlock = std::function<void(Date date)>;

  EditDateController() = default;
  ~EditDateController() override;
  std::string kind() const override { return "EditDateController"; }

  Date date;
  SelectDateBlock selectDateBlock;
  Ref<ui::DatePicker> datePicker;
  // The bar above the picker; it holds the "Now" button.
  Ref<ui::View> toolbar;
  Ref<ui::BarButtonItem> nowItem;
  std::optional<ui::Color> barColor;
  ui::Color pickerTextColor = ui::Color::grayColor();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void datePickerChanged();
  void onNow();
  void onSave();

  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                               ui::IndexPath indexPath) override;

 private:
  void deliver();
};
