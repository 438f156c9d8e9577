/*
 * Offers two fixed rows and turns the chosen one into the editor's createGroup flag before pushing
 * it.
 */
#include "types/SelectCategoryOrGroupController.h"

#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/NavigationController.h"

void SelectCategoryOrGroupController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("Back"), [this] { onCancel(); });
}

Ref<ui::TableViewCell> SelectCategoryOrGroupController::cellForRowAtIndexPath(ui::TableView& table,
                                                                              ui::IndexPath path) {
  auto cell = std::make_shared<DefaultViewCell>();
  cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  // Row 0 is the group both here and in didSelectRowAtIndexPath; the two tests must change
  // together, or a row would open the wrong kind of editor.
  cell->titleLabel->text = path.row == 0 ? L("Group") : L("Activity type");
  cell->prepareForTableView(table, path);
  return cell;
}

double SelectCategoryOrGroupController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return ui::Screen::mainScreen().idiom() != ui::UserInterfaceIdiom::Phone ? 66 : 44;
}

void SelectCategoryOrGroupController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  ui::NavigationController* nav = navigationController();
  // Without a navigation stack there is nowhere to show the editor, so the tap does nothing.
  if (!nav) return;
  auto editor = std::make_shared<EditCategoryController>();
  // Both fields are set before the push, so they are in place when the editor appears.
  editor->postCreateCategoryBlock = postCreateCategoryBlock;
  editor->createGroup = path.row == 0;
  nav->pushViewController(editor, true);
}
