// Typing the custom CSV date-time pattern, with the opening moment written in the typed pattern
// as a live example. Save stores the pattern; a pattern that writes nothing is refused with a
// warning, so the CSV never gets empty date cells. Back leaves without saving. Main thread only.
#pragma once
#include <memory>

#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/More/Settings/EditFormatCell.h"
#include "platform/foundation/Date.h"

class DateFormatter;

class SelectCustomFormatController : public AbstractViewController {
 public:
  SelectCustomFormatController();
  ~SelectCustomFormatController() override;
  std::string kind() const override { return "SelectCustomFormatController"; }

  Ref<EditFormatCell> formatCell;
  Ref<DefaultViewCell> resultCell;
  std::unique_ptr<DateFormatter> formatter;
  Date now;

  void viewDidLoad() override;
  // Stores the field's pattern and returns; false (with a warning) when it writes nothing.
  bool onSave();
  // The example of the current pattern ("" when the pattern writes nothing).
  std::string example() const;

  int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
  int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                               ui::IndexPath indexPath) override;
  double heightForFooterInSection(ui::TableView&, int) override { return 140; }
  Ref<ui::View> viewForFooterInSection(ui::TableView&, int) override;

 private:
  void textChanged();
};
