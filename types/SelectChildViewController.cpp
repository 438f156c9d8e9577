/*
 * Lists the category tree as flat rows and lets one be added to `group`. The tree is flattened
 * when the view loads; isCategoryCanBeSelected then judges a row twice, first to grey it and again
 * when it is tapped. An accepted item goes to selectBlock before the screen pops, while the add
 * button pushes the group-or-type chooser with the create block.
 */
#include "types/SelectChildViewController.h"

#include <unordered_set>

#include "Classes/Service/CategoryService.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "platform/uikit/NavigationController.h"
#include "types/SelectCategoryOrGroupController.h"
#include "types/NSArrayArchivedCategories.h"
#include "types/SelectGroupChildCell.h"

void SelectChildViewController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  CategoryService& service = CategoryService::sharedInstance();
  flatCategories = service.flatten(service.categories());
  navigationItem().rightBarButtonItems = NavBarItemFactory::addButtonWithTarget([this] { onAdd(); });
  // This title is not looked up in the localised strings.
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle("Details", [this] { onCancel(); });
}

// Climbs from `category` by parentGuid, so an item in B, which is in C, reaches C on the second
// step. The climb ends with false at an item without a parent, at a parent the service cannot
// find, or at a guid already seen.
bool SelectChildViewController::isCategoryChildOfGroup(const Ref<LogCategory>& category,
                                                       const Ref<LogCategory>& group) {
  if (!category || !group || !group->guid) return false;
  std::unordered_set<std::string> seen;  // stored parents may form a loop
  Ref<LogCategory> x = category;
  while (x && x->parentGuid && seen.insert(*x->parentGuid).second) {
    if (*x->parentGuid == *group->guid) return true;
    x = CategoryService::sharedInstance().categoryByGUID(*x->parentGuid);
  }
  return false;
}

bool SelectChildViewController::isCategoryDirectChildOfGroup(const Ref<LogCategory>& category,
                                                             const Ref<LogCategory>& parent) {
  // Two absent guids compare equal, so without the guid test an item lacking one would match a
  // child lacking one. `category` itself must not be null here.
  if (!isGroup(parent) || !category->guid) return false;
  for (const auto& child : static_cast<const CategoryGroup&>(*parent).children) {
    if (child->guid == category->guid) return true;
  }
  return false;
}

bool SelectChildViewController::isCategoryCanBeSelected(const Ref<LogCategory>& category) {
  if (!category || !group) return false;
  if (category->guid && category->guid == group->guid) return false;
  // Only direct children are refused, so an item deeper inside the group may still be chosen.
  if (isCategoryDirectChildOfGroup(category, group)) return false;
  // The arguments are in reverse order here: this asks whether `category` lies above `group`,
  // since putting an ancestor inside its own descendant would close a loop.
  if (isCategoryChildOfGroup(group, category)) return false;
  return true;
}

Ref<ui::TableViewCell> SelectChildViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                        ui::IndexPath path) {
  auto cell = std::make_shared<SelectGroupChildCell>("SelectChildCellId");
  const Ref<LogCategory>& item = flatCategories[size_t(path.row)];
  cell->setupWithCategory(item, isCategoryCanBeSelected(item));
  cell->prepareForTableView(table, path);
  return cell;
}

double SelectChildViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return ui::Screen::mainScreen().idiom() != ui::UserInterfaceIdiom::Phone ? 62 : 42;
}

void SelectChildViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  const Ref<LogCategory> item = flatCategories[size_t(path.row)];
  // Greying a row changes only its label, so the rule is applied again to the tap.
  if (!isCategoryCanBeSelected(item)) return;
  // The chooser goes away after the block; keep the screen alive until then.
  Ref<ui::ViewController> keep = self();
  if (selectBlock) selectBlock(item);
  if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void SelectChildViewController::onAdd() {
  auto chooser = std::make_shared<SelectCategoryOrGroupController>();
  chooser->postCreateCategoryBlock = postCreateCategoryBlock;
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(chooser, true);
}
