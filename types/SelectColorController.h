// The fixed palette of 48 colours, six a row. Touching a colour hands it to the handler and
// closes the screen (in a popover the screen stays). The current colour is not marked.
// Main thread only.
#pragma once
#include <functional>
#include <vector>

#include "Classes/UI/Common/AbstractViewController.h"
#include "types/SelectColorCell.h"

class SelectColorController : public AbstractViewController, public SelectColorCellDelegate {
 public:
  using HandlerBlock = std::function<void(const ui::Color&)>;

  SelectColorController() = default;
  std::string kind() const override { return "SelectColorController"; }

  // The palette as 0xRRGGBB, row by row.
  static const std::vector<uint32_t>& paletteRGB();

  std::vector<ui::Color> colors;
  HandlerBlock handlerBlock;

  void didSelectColor(const ui::Color& color) override;
  void viewDidLoad() override;
  int numberOfRowsInSection(ui::TableView&, int) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 50; }
};
