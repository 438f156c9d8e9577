// The free colour picker: one row with the hue and saturation field, the brightness slider and
// the colour patch, starting from `color`. Every change reaches the handler at once, so Back keeps
// the last colour; Save reports it once more and closes. Main thread only.
#pragma once
#include <functional>

#include "Classes/UI/Common/AbstractViewController.h"
#include "types/PickColorCell.h"

class PickColorController : public AbstractViewController {
 public:
  using HandlerBlock = std::function<void(const ui::Color&)>;

  PickColorController() = default;
  std::string kind() const override { return "PickColorController"; }

  ui::Color color = ui::Color::whiteColor();
  HandlerBlock handlerBlock;
  Ref<PickColorCell> pickColorCell;

  void onSave();
  void viewDidLoad() override;
  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
    return pickColorCell;
  }
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
};
