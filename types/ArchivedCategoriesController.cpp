/*
 * Lists the archived types of one group, or of the top level when parentGuid is not set, and opens
 * the details of a tapped one. Loading the view and the two notifications all lead to
 * categoriesUpdated, which rebuilds the vector that the table callbacks index by row.
 */
#include "types/ArchivedCategoriesController.h"

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/NavigationController.h"
#include "theme/ApplicationTheme.h"
#include "types/CategoryDetailsController.h"
#include "types/CategoryViewCell.h"
#include "types/NSArrayArchivedCategories.h"

void ArchivedCategoriesController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  categoriesUpdated();
  setTitle(L("Archived types"));
  navigationItem().title = title();
  const bool titled = ApplicationTheme::currentTheme()->backButtonWithTitle;
  navigationItem().leftBarButtonItems = NavBarItemFactory::backButtonOptionallyWithTitle(
      titled ? L("Back") : std::string(), [this] { onCancel(); });
  NotificationCenter& center = NotificationCenter::defaultCenter();
  center.addObserver(kCategoryUpdatedNotification, this,
                     [this](const Notification&) { categoriesUpdated(); });
  center.addObserver(kSyncFinishedNotification, this,
                     [this](const Notification&) { categoriesUpdated(); });
}

void ArchivedCategoriesController::categoriesUpdated() {
  CategoryService& service = CategoryService::sharedInstance();
  std::vector<Ref<LogCategory>> source;
  if (parentGuid) {
    // The group check guards the cast; a guid that leads to no group leaves the source empty, so
    // the list is empty and does not fall back to the top level.
    Ref<LogCategory> parent = service.categoryByGUID(*parentGuid);
    if (isGroup(parent)) source = static_cast<const CategoryGroup&>(*parent).children;
  } else {
    source = service.categories();
  }
  categories = onlyArchived(source);
  // Reloads right after the vector is replaced, so that the table does not keep asking for rows of
  // the old one.
  if (tableView) tableView->reloadData();
}

Ref<ui::TableViewCell> ArchivedCategoriesController::cellForRowAtIndexPath(ui::TableView& table,
                                                                           ui::IndexPath path) {
  // A new cell for each request, so nothing carries over from another row. The index is not
  // checked here: the row must exist in the current vector.
  auto cell = std::make_shared<CategoryViewCell>("CellId");
  cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  cell->showChildrenCount = true;
  cell->setupWithCategory(categories[size_t(path.row)]);
  cell->prepareForTableView(table, path);
  return cell;
}

void ArchivedCategoriesController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  ui::NavigationController* nav = navigationController();
  // Ignores a tap on a row that is no longer in the vector: with 3 types left, row 3 is refused. A
  // negative row becomes a huge size_t and is refused too.
  if (!nav || size_t(path.row) >= categories.size()) return;
  auto details = std::make_shared<CategoryDetailsController>();
  details->category = categories[size_t(path.row)];
  nav->pushViewController(details, true);
}
