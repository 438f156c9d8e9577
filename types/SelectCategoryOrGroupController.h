// Asks whether a new item is a group or a plain activity type, then opens the editor for it,
// handing on the caller's post-create block. Main thread only.
#pragma once
#include "Classes/UI/Common/AbstractViewController.h"
#include "types/EditCategoryController.h"

class SelectCategoryOrGroupController : public AbstractViewController {
 public:
  SelectCategoryOrGroupController() = default;
  std::string kind() const override { return "SelectCategoryOrGroupController"; }

  EditCategoryController::PostCreateBlock postCreateCategoryBlock;

  void viewDidLoad() override;
  int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
};
