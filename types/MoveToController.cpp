/*
 * Shows a table of groups read once when the view loads, and hands the chosen one to moveToAction.
 * isTopRow separates the optional first section from the groups, and groupAt maps the other rows
 * straight to the list by row number. isDisabled is asked both when a row is built and when it is
 * about to be selected, so its look and its behaviour agree. moveToTop and disabledGroups should
 * be set before the table is filled.
 */
#include "types/MoveToController.h"

#include "Classes/Service/CategoryService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/NavigationController.h"
#include "theme/ApplicationTheme.h"
#include "types/CategoryViewCell.h"

void MoveToController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  groups = CategoryService::sharedInstance().allGroups();
  const bool titled = ApplicationTheme::currentTheme()->backButtonWithTitle;
  navigationItem().leftBarButtonItems = NavBarItemFactory::backButtonOptionallyWithTitle(
      titled ? L("Back") : std::string(), [this] { onCancel(); });
}

bool MoveToController::isDisabled(const Ref<CategoryGroup>& group) const {
  for (const auto& g : disabledGroups) {
    // Two objects with the same guid count as one group; a group without a guid matches only as
    // the same object.
    if (g == group || (g && group && g->guid && g->guid == group->guid)) return true;
  }
  return false;
}

int MoveToController::numberOfRowsInSection(ui::TableView&, int section) {
  if (moveToTop && section == 0) return 1;
  return int(groups.size());
}

Ref<ui::TableViewCell> MoveToController::cellForRowAtIndexPath(ui::TableView& table,
                                                               ui::IndexPath path) {
  if (isTopRow(path)) {
    auto cell = std::make_shared<DefaultViewCell>();
    cell->titleLabel->text = L("Top");
    cell->prepareForTableView(table, path);
    return cell;
  }
  auto cell = std::make_shared<CategoryViewCell>("CellId");
  cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
  cell->makeLevelMargin = true;
  cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
  const Ref<CategoryGroup>& group = groupAt(path);
  cell->setupWithCategory(group);
  // Every row is set both ways, so a row never keeps the state of another group.
  const bool disabled = isDisabled(group);
  cell->nameLabel->enabled = !disabled;
  cell->userInteractionEnabled = !disabled;
  cell->prepareForTableView(table, path);
  return cell;
}

std::optional<ui::IndexPath> MoveToController::willSelectRowAtIndexPath(ui::TableView&,
                                                                        ui::IndexPath path) {
  // Returning no path refuses the selection, so didSelectRowAtIndexPath is not reached for a
  // disabled group.
  if (!isTopRow(path) && isDisabled(groupAt(path))) return std::nullopt;
  return path;
}

void MoveToController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  // Holds the controller until the method ends, as the block or the pop may drop the last other
  // reference to it.
  Ref<ui::ViewController> keep = self();
  if (isTopRow(path)) {
    // The caller navigates.
    if (moveToAction) moveToAction(nullptr);
    return;
  }
  // The block runs before the pop, while this screen is still on the navigation stack.
  if (moveToAction) moveToAction(groupAt(path));
  if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}
