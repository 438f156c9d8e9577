// A single-choice list: one row per value (with an optional description under it), a check mark
// on the current choice. Tapping another row hands its index to the handler; any tap then closes
// the list. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Classes/UI/Common/AbstractViewController.h"

class SelectValueViewController : public AbstractViewController {
 public:
  using HandlerBlock = std::function<void(int index)>;

  SelectValueViewController() { selectedIndex = -1; }
  std::string kind() const override { return "SelectValueViewController"; }

  std::vector<std::string> values;
  std::vector<std::string> descriptions;  // optional, one per value
  int selectedIndex = -1;                 // -1: nothing checked
  HandlerBlock handlerBlock;

  void viewDidLoad() override;
  int numberOfRowsInSection(ui::TableView&, int) override { return int(values.size()); }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                               ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
};
