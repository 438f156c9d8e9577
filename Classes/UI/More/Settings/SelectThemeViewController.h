// A stand-alone theme list (nothing opens it): one row per internal theme name, translated;
// tapping a row changes the theme and stays on the list. Main thread only.
#pragma once
#include "Classes/UI/Common/AbstractViewController.h"

class SelectThemeViewController : public AbstractViewController {
 public:
  std::string kind() const override { return "SelectThemeViewController"; }

  void viewDidLoad() override;
  int numberOfRowsInSection(ui::TableView&, int) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                               ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
};
