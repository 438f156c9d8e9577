// The editor of a start date: one row showing the date, a date-and-time picker with the user's
// minute step (over the editable dates, DateExtension), and a toolbar with "Now". Save hands the
// date to the block and closes the editor; a date in the future asks for confirmation first, one
// outside the editable dates is refused. Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/foundation/Date.h"
#include "platform/uikit/BarButtonItem.h"
#include "platform/uikit/DatePicker.h"

class EditDateController : public AbstractViewController {
 public:
  static constexpr const char* kErrorDomain = "DateError";
  static constexpr long kErrorOutsideEditableDates = 1;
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
  // The message that refuses a date the date editors do not offer, naming the first or the last
  // one they do in local time; none for a date they offer.
  static std::optional<std::string> refusalOfDate(Date date);

  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                               ui::IndexPath indexPath) override;

 private:
  void deliver();
};
