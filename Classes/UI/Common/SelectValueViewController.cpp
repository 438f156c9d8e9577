/*
 * Lists values to choose from and closes after a tap. The caller fills the public fields before
 * the table loads; the table then asks for rows and heights by index. The selected index is not
 * changed here, so the handler has to store the choice.
 */
#include "Classes/UI/Common/SelectValueViewController.h"

#include "Classes/UI/Common/DescriptionCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/NavigationController.h"

void SelectValueViewController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  tableView->separatorStyle = ui::TableViewSeparatorStyle::None;
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("Back"), [this] { onCancel(); });
}

Ref<ui::TableViewCell> SelectValueViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                        ui::IndexPath indexPath) {
  const size_t i = size_t(indexPath.row);
  Ref<DescriptionCell> cell =
      std::dynamic_pointer_cast<DescriptionCell>(table.dequeueReusableCellWithIdentifier("CellId"));
  // The cast gives null both for an empty queue and for a cell of another type, and either case
  // gets a new cell.
  if (!cell) cell = std::make_shared<DescriptionCell>("CellId");
  cell->setAccessoryType(indexPath.row == selectedIndex ? ui::TableViewCellAccessoryType::Checkmark
                                                        : ui::TableViewCellAccessoryType::None);
  cell->titleLabel->text = values[i];
  cell->setSeparatorOffset(cell->titleLabel->frame().x());
  if (!descriptions.empty() && i < descriptions.size()) cell->setupWithDescription(descriptions[i]);
  cell->prepareForTableView(table, indexPath);
  return cell;
}

double SelectValueViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  // One description is enough to give every row the description height; rows past the end of a
  // shorter list are measured with an empty text.
  if (!descriptions.empty()) {
    size_t i = size_t(indexPath.row);
    return DescriptionCell::cellHeightForDescription(i < descriptions.size() ? descriptions[i]
                                                                             : "");
  }
  return ui::Screen::mainScreen().idiom() != ui::UserInterfaceIdiom::Phone ? 58 : 46;
}

void SelectValueViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  // Tapping the checked row skips the handler but still closes the list. The handler runs before
  // the pop.
  if (handlerBlock && indexPath.row != selectedIndex) handlerBlock(indexPath.row);
  if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}
