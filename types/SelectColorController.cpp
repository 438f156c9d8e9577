/*
 * Turns the palette into colour objects when the view loads and cuts them into rows for
 * SelectColorCell. This object is the delegate of the cells it makes, so a touch arrives in
 * didSelectColor, which runs the handler and then pops the screen. Until `colors` is filled there
 * are no rows.
 */
#include "types/SelectColorController.h"

#include <algorithm>

#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/NavigationController.h"

// Built on the first call and shared by later ones. The order is the screen order: index 7 is row
// 7 / 6 = 1, column 1, the second button of the second row.
const std::vector<uint32_t>& SelectColorController::paletteRGB() {
  static const std::vector<uint32_t> palette{
      0xCB1E31, 0x9A3034, 0xB93D47, 0xE65177, 0xC74A6B, 0x803F5C,  //
      0xF9D55A, 0xFADD98, 0xFDF7B9, 0xE4A146, 0xF38725, 0xE8BC1B,  //
      0xAACF70, 0x8DB172, 0x5B8157, 0x365132, 0x2C872D, 0x98CF94,  //
      0x328D73, 0x368EA1, 0x366378, 0x62BFDC, 0x99C1C3, 0xABB9AA,  //
      0x30435C, 0x255B94, 0x3078AC, 0x6DA5BE, 0xCEE0F4, 0x727156,  //
      0xCE5252, 0xF6A99E, 0xF4A0A6, 0xBEC7E6, 0x886A7C, 0x553F5F,  //
      0xEF6A46, 0xCA6F58, 0xD1C4B0, 0xACB8C7, 0xBCA68E, 0x5A4739,  //
      0xFFFFFF, 0xFEF6E3, 0x8A714D, 0x707175, 0x654641, 0x28262A};
  return palette;
}

void SelectColorController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Select color"));
  navigationItem().title = title();
  if (ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad) {
    tableView->backgroundColor = ui::Color::clearColor();
    tableView->backgroundView = std::make_shared<ui::View>();
  }
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("Back"), [this] { onCancel(); });
  // Cleared first so that a second load does not append the palette again.
  colors.clear();
  for (uint32_t rgb : paletteRGB()) colors.push_back(colorWithRGB(rgb));
  if (tableView) tableView->reloadData();  // the rows come from the palette just filled
}

int SelectColorController::numberOfRowsInSection(ui::TableView&, int) {
  // Rounds up, so 48 colours give (48 + 5) / 6 = 8 rows and a 49th would open a ninth.
  const size_t n = SelectColorCell::kColorsPerRow;
  return int((colors.size() + n - 1) / n);
}

Ref<ui::TableViewCell> SelectColorController::cellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) {
  auto cell = std::make_shared<SelectColorCell>("ColorCellId");
  cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  cell->delegate = this;
  const size_t n = SelectColorCell::kColorsPerRow;
  const size_t from = size_t(path.row) * n;
  // A last row that is not full stops at the end of the list; the cell hides the buttons left
  // over.
  const size_t to = std::min(from + n, colors.size());
  cell->setColors(std::vector<ui::Color>(colors.begin() + long(from), colors.begin() + long(to)));
  cell->prepareForTableView(table, path);
  return cell;
}

void SelectColorController::didSelectColor(const ui::Color& color) {
  // The handler may release this screen, and the pop still needs it afterwards.
  Ref<ui::ViewController> keep = self();
  if (handlerBlock) handlerBlock(color);
  // In a popover there is no stack and the popover stays open.
  if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}
