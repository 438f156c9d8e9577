// The Help screen: the Quick Tour and, unless the language hides it with an empty translation,
// the videos page on the product's web site. Main thread only.
#pragma once
#include "Classes/UI/Common/AbstractViewController.h"

class HelpController : public AbstractViewController {
 public:
  HelpController();
  std::string kind() const override { return "HelpController"; }

  void viewDidLoad() override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                               ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
};
